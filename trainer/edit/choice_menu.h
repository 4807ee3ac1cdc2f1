#pragma once
// The choice menu over the sections of RIKORO.DAT, in its numbered-list
// form ("F08", "F16", "F17", "F19") and its step-list form ("F01".."F05B").
#include <string_view>

#include "platform/machine.h"
#include "trainer/shell/trainer.h"

// Returns the final bar position; 100 when cancelled (below 21: chosen).
// A step list stores the chosen text at CurrentLine (when it is 20 or
// less); a numbered list sets CurrentLine and performs the tag's action
// (line editing, or LaunchSimulator for "F19").
int ChoiceMenu(Trainer& t, platform::Machine& m, std::string_view tag, int box_colour);
