/*
 * Draws up to 105 entries of ProgramList in five columns and moves a bar over them. Cursor traps
 * change column c and bar row g while the loop waits for a key, and Return turns the pair back
 * into a list index. ProgramName changes only when a non-empty cell is chosen.
 */
#include "trainer/shell/screen_helpers.h"
#include "trainer/storage/cursor_traps.h"
#include "trainer/storage/program_list.h"

namespace {

constexpr int kGridColumns = 5;
constexpr int kFirstGridRow = 2;   // the bar's row argument: text row 3
constexpr int kLastGridRow = 22;   // text row 23
constexpr int kBarColour = 4;
constexpr int kBackground = 0;

// Gives an empty string for an index outside the list, so drawing and choosing work with a short
// or empty list.
const std::string& Entry(const Trainer& t, int k) {
  static const std::string kEmpty;
  if (k < 1 || k >= static_cast<int>(t.ProgramList.size())) return kEmpty;
  return t.ProgramList[static_cast<std::size_t>(k)];
}

}  // namespace

bool PickProgram(Trainer& t, platform::Machine& m) {
  for (int r = 3; r <= 23; ++r) {
    for (int k = 1; k <= kGridColumns; ++k) {
      const std::string& name = Entry(t, (r - 3) * kGridColumns + k);
      if (!name.empty()) m.PrintAt(r, 16 * k - 12, 7, name);
    }
  }

  int c = 0;
  int g = kFirstGridRow;
  PaintBar16(m, 4 * c, g, kBarColour);
  CursorTraps traps(m, [&](int trap) {
    // The old bar must be wiped before c or g changes, because its place is computed from them.
    PaintBar16(m, 4 * c, g, kBackground);
    switch (trap) {
      case platform::trap::kDown: g = g == kLastGridRow ? kFirstGridRow : g + 1; break;
      case platform::trap::kUp: g = g == kFirstGridRow ? kLastGridRow : g - 1; break;
      case platform::trap::kRight: c = c == kGridColumns - 1 ? 0 : c + 1; break;
      case platform::trap::kLeft: c = c == 0 ? kGridColumns - 1 : c - 1; break;
      default: break;
    }
    PaintBar16(m, 4 * c, g, kBarColour);
    m.Tone(100, 1);
  });

  for (;;) {
    const std::string key = m.InkeyIdle();
    if (key.size() != 1) continue;
    if (key[0] == platform::key::kEsc) {
      m.Tone(500, 1);
      return false;
    }
    if (key[0] == platform::key::kReturn) {
      // Column 4 in bar row 3 gives (3 - 2) * 5 + 4 + 1 = entry 10.
      const std::string& name = Entry(t, (g - kFirstGridRow) * kGridColumns + c + 1);
      m.Tone(4000, 1);
      if (name.empty()) continue;
      t.ProgramName = name;
      return true;
    }
  }
}
