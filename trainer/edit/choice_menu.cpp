// The choice menu: a box of items from RIKORO.DAT, a bar moved by the cursor
// keys (traps 11 and 14), return or "y" to choose, escape or "n" to cancel.
#include "trainer/edit/choice_menu.h"

#include <cmath>
#include <string>

#include "common/step_text.h"
#include "trainer/edit/menu_section.h"
#include "trainer/shell/screen_helpers.h"

namespace {

constexpr int kBarColour = 6;
constexpr int kLeftUnit = 0;    // x 0: columns 1..24
constexpr int kRightUnit = 14;  // x 448: columns 57..80

struct MenuState {
  bool numbered = false;
  const ChoiceAction* action = nullptr;
  int stage = 0;  // 0 single-stage step list, 1 and 2 the stages of a two-stage one
  int unit = kLeftUnit;
  int box_colour = 7;
  int bar = 2;    // item k is marked by k + 1
  int items = 0;  // of the list being chosen from
  int first_choice = 0;
  bool cancelled_first = false;
  bool done = false;
};

bool IsNumberedTag(std::string_view tag) { return tag == "F08" || tag == "F16" || tag == "F17" || tag == "F19"; }
bool IsTwoStageTag(std::string_view tag) { return tag == "F03" || tag == "F05A" || tag == "F05B"; }

void DrawList(platform::Machine& m, const MenuList& list, int unit, int box_colour) {
  const int x0 = 32 * unit;
  m.FillBox(x0, 32, x0 + 192, (list.Items + 2) * 16, box_colour);
  for (int k = 1; k <= list.Items; ++k) m.PrintAt(k + 2, x0 / 8 + 2, 0, list.Entries[static_cast<std::size_t>(k)]);
}

void MoveBar(platform::Machine& m, MenuState& s, int delta) {
  if (s.done || s.items < 1) return;
  m.ArmTrap(platform::trap::kUp, false);
  m.ArmTrap(platform::trap::kDown, false);
  PaintBar24(m, s.unit, s.bar, s.box_colour);
  s.bar += delta;
  if (s.bar == s.items + 2) s.bar = 2;
  if (s.bar == 1) s.bar = s.items + 1;
  PaintBar24(m, s.unit, s.bar, kBarColour);
  m.Tone(100, 1);
  m.ArmTrap(platform::trap::kUp, true);
  m.ArmTrap(platform::trap::kDown, true);
}

// The cursor traps point into this menu's state only while it is open, on
// every way out (a choice, HELP, STOP, an error).
struct CursorKeys {
  platform::Machine& m;
  CursorKeys(platform::Machine& machine, MenuState& s) : m(machine) {
    m.SetTrap(platform::trap::kUp, [this, &s] { MoveBar(m, s, -1); });
    m.SetTrap(platform::trap::kDown, [this, &s] { MoveBar(m, s, +1); });
    m.ArmTrap(platform::trap::kUp, true);
    m.ArmTrap(platform::trap::kDown, true);
  }
  ~CursorKeys() {
    // Also runs while HELP, STOP or an error unwinds; a trap served by these
    // calls must not escape a destructor.
    for (const int n : {platform::trap::kUp, platform::trap::kDown}) {
      for (int tries = 0; tries < 3; ++tries) {
        try {
          m.SetTrap(n, [] {});
          m.ArmTrap(n, false);
          break;
        } catch (...) {
        }
      }
    }
  }
  CursorKeys(const CursorKeys&) = delete;
  CursorKeys& operator=(const CursorKeys&) = delete;
};

// The line number of a numbered item: its first three bytes as a number,
// which must be a whole 1..20.
int ItemLine(const std::string& item) {
  const double n = TextValue(std::string_view(item).substr(0, 3));
  if (n < 1 || n > 20 || n != std::floor(n)) return 0;
  return static_cast<int>(n);
}

// Accepts item k; false when it is refused and the menu stays open.
bool Accept(Trainer& t, platform::Machine& m, MenuState& s, const MenuList& left, const MenuList& right,
            const MenuList& numbered) {
  const int k = s.bar - 1;
  if (s.items < 1) return false;
  if (s.numbered) {
    if (s.action->line) {
      const int n = ItemLine(numbered.Entries[static_cast<std::size_t>(k)]);
      if (n == 0) return false;
      t.CurrentLine = n;
      s.action->line(t, n);
    }
  } else if (t.CurrentLine >= 1 && t.CurrentLine <= 20) {
    auto& step = t.Steps[static_cast<std::size_t>(t.CurrentLine)];
    if (s.stage == 0) step = left.Entries[static_cast<std::size_t>(k)];
    if (s.stage == 2) {
      step = left.Entries[static_cast<std::size_t>(s.first_choice - 1)] + right.Entries[static_cast<std::size_t>(k)];
    }
  }
  s.done = true;
  m.Tone(4000, 1);
  return true;
}

// One stage: the bar from the first item until a choice or a cancel.
void Choose(Trainer& t, platform::Machine& m, MenuState& s, const MenuList& left, const MenuList& right,
            const MenuList& numbered) {
  s.bar = 2;
  s.done = false;
  // The keys are live before the bar shows, so a key pressed as soon as
  // the bar is seen moves it.
  CursorKeys cursor(m, s);
  PaintBar24(m, s.unit, s.bar, kBarColour);
  while (!s.done) {
    const std::string key = m.InkeyIdle();
    if (key.empty()) continue;
    const char c = key[0];
    if (c == platform::key::kEsc || c == 'n') {
      s.done = true;
      s.cancelled_first = s.stage == 1;
      m.Tone(500, 1);
      s.bar = kCancelled;
    } else if (c == platform::key::kReturn || c == 'y') {
      if (!Accept(t, m, s, left, right, numbered)) m.Tone(100, 1);
    }
  }
}

}  // namespace

int ChoiceMenu(Trainer& t, platform::Machine& m, std::string_view tag, int box_colour, const ChoiceAction& action) {
  MenuState s;
  s.action = &action;
  s.box_colour = box_colour;
  s.numbered = IsNumberedTag(tag);
  const bool two_stage = IsTwoStageTag(tag);
  MenuList numbered;
  MenuList left;
  MenuList right;
  // The items stand on rows 3..24; the window must reach them.
  m.TextWindow(1, 24);
  if (s.numbered) {
    numbered = ReadMenuSection(m, tag);
  } else {
    left = ReadMenuSection(m, tag);
    if (two_stage) right = ReadMenuSection(m, "F04");
  }

  if (s.numbered) {
    DrawList(m, numbered, kRightUnit, box_colour);
    s.unit = kRightUnit;
    s.items = numbered.Items;
    Choose(t, m, s, left, right, numbered);
    if (s.bar < 21 && action.after) action.after(t, m, s.bar - 1);
    return s.bar;
  }

  DrawList(m, left, kLeftUnit, box_colour);
  if (two_stage) DrawList(m, right, kRightUnit, box_colour);
  s.unit = kLeftUnit;
  s.items = left.Items;
  if (!two_stage) {
    Choose(t, m, s, left, right, numbered);
    return s.bar;
  }
  s.stage = 1;
  Choose(t, m, s, left, right, numbered);
  s.first_choice = s.bar;
  if (!s.cancelled_first) {
    s.stage = 2;
    s.unit = kRightUnit;
    s.items = right.Items;
    Choose(t, m, s, left, right, numbered);
  }
  s.stage = 0;
  s.cancelled_first = false;
  return s.bar;
}
