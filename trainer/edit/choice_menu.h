#pragma once
// The choice menu over the sections of RIKORO.DAT, in its numbered-list
// form ("F08", "F16", "F17", "F19") and its step-list form ("F01".."F05B").
#include <functional>
#include <string_view>

#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

// The bar position ChoiceMenu returns when the pupil cancelled.
inline constexpr int kCancelled = 100;

// What the caller does with the choice from a numbered list. With `line`,
// each item names a line 1..20 (one that does not is refused and the menu
// stays open): the chosen line becomes CurrentLine and `line` acts on it.
// `after` gets the chosen item (1..) once the menu has closed.
struct ChoiceAction {
  std::function<void(Trainer&, int line)> line;
  std::function<void(Trainer&, platform::Machine&, int item)> after;
};

// Returns the final bar position; kCancelled when cancelled (below 21:
// chosen). A step list stores the chosen text at CurrentLine (when it is 20
// or less); a numbered list hands the choice to `action`.
int ChoiceMenu(Trainer& t, platform::Machine& m, std::string_view tag, int box_colour, const ChoiceAction& action = {});
