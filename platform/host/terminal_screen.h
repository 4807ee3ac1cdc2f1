#pragma once
// The screen in a UTF-8 terminal: one terminal column per text cell. Blank
// cells show the graphics as upper half blocks, the foreground the colour of
// the cell's upper 8 x 8 pixels and the background that of the lower ones
// (the colour most of them have, or a small detail drawn over the background
// around them); a cell holding text gets the main colour of its 8 x 16 block
// as background. Only cells that changed are sent.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/machine/graphics_plane.h"
#include "platform/machine/text_plane.h"

namespace platform::terminal {

// Machine colour 0..7 (black, blue, green, cyan, red, magenta, yellow,
// white) -> the terminal's ANSI colour number.
int AnsiColour(int colour);

struct TermCell {
  std::string glyph = " ";  // UTF-8; "" for the right half of a wide character
  int fg = -1;              // ANSI 0..7; -1 where it does not show (a plain blank)
  int bg = 0;
  bool reverse = false;
  bool operator==(const TermCell&) const = default;
};

using TermGrid = std::array<TermCell, kTextCols * kTextRows>;

// What the terminal should show for these planes.
void BuildGrid(const TextPlane& text, const GraphicsPlane& graphics, TermGrid& out);

// What a grid was last built from: the next build redoes only the text rows
// whose cells, or the graphics in or next to them, changed. A memo's grid
// is changed by nothing else, or the rows so changed are redone (RedoRow).
struct GridMemo {
  struct From;
  std::unique_ptr<From> from;
  GridMemo();
  ~GridMemo();
};
void BuildGrid(const TextPlane& text, const GraphicsPlane& graphics, TermGrid& out, GridMemo& memo);
void RedoRow(GridMemo& memo, int row);  // row 1..25

// The machine clock's state over the right end of the last row, while it
// runs slower or stands ("" otherwise): the terminal has no board.
std::string ClockStatus(int rate_shift, bool paused);
void ShowStatus(TermGrid& grid, std::string_view status);

// What the terminal shows, as far as we have drawn it.
struct TermScreen {
  TermGrid shown{};
  bool known = false;  // false: every cell is drawn next time
  int origin_row = 1;  // terminal row and column of text cell (1, 1)
  int origin_col = 1;
  // Where the terminal's cursor is and which colours are set; -1 = not known.
  int row = -1;
  int col = -1;
  int fg = -1;
  int bg = -1;
  int reverse = -1;
};

// The bytes that bring the terminal from `s.shown` to `wanted`, and s
// updated to it; "" when nothing changed.
std::string DrawChanges(TermScreen& s, const TermGrid& wanted);

}  // namespace platform::terminal
