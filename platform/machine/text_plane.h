#pragma once
// The 80 x 25 text plane with the old BASIC print rules.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int kTextCols = 80;
inline constexpr int kTextRows = 25;

struct TextCell {
  // code: a single byte (ASCII, half-width katakana) or a double-byte
  // Shift-JIS code (lead << 8 | trail). A full-width character stands in
  // its first cell with `wide` set; the second cell has `trail` set.
  std::uint16_t code = ' ';
  std::uint8_t colour = 7;
  bool wide = false;
  bool trail = false;
  bool operator==(const TextCell&) const = default;
};

struct TextPlane {
  std::array<TextCell, kTextCols * kTextRows> cells{};
  int row = 1;  // cursor, 1-based
  int col = 1;
  int colour = 7;
  int top = 1;  // text window
  int bottom = kTextRows;
  bool cursor_on = true;
  TextCell& At(int r, int c) { return cells[(r - 1) * kTextCols + (c - 1)]; }
  const TextCell& At(int r, int c) const { return cells[(r - 1) * kTextCols + (c - 1)]; }
};

void TextLocate(TextPlane& t, int row, int col);
void TextPrint(TextPlane& t, std::string_view sjis);  // PRINT ...;
void TextNewLine(TextPlane& t);                        // the line end
void TextPrintZone(TextPlane& t);                      // the print comma
void TextSetWindow(TextPlane& t, int top, int bottom);
// Clearing and scrolling leave blanks in colour 7, whatever the current colour.
void TextClearWindow(TextPlane& t);  // rows of the window; cursor to its first row
void TextClearAll(TextPlane& t);     // all rows; cursor to row 1
// Shift-JIS bytes shown in cells col..col+len-1 of a row.
std::string TextRowBytes(const TextPlane& t, int row, int col, int len);

}  // namespace platform
