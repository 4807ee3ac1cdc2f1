// The text plane and the old BASIC print rules.
//
// The cursor may stand in column 81 after a character was printed in
// column 80: the wrap to the next row is made only when the next character
// comes, so filling the bottom row of the window does not scroll it before
// anything else is printed there.
//
// Clearing and scrolling leave blanks in colour 7, whatever the current
// colour, so a clear never leaves reverse-video bars behind.
#include "platform/machine/text_plane.h"

#include <algorithm>
#include <array>

#include "platform/text/sjis.h"

namespace platform {
namespace {

constexpr std::uint8_t kClearColour = 7;
constexpr int kZoneWidth = 14;

TextCell Blank() { return TextCell{' ', kClearColour, false, false}; }

void ClearRow(TextPlane& t, int row) {
  for (int c = 1; c <= kTextCols; ++c) t.At(row, c) = Blank();
}

void ScrollWindowUp(TextPlane& t) {
  for (int r = t.top; r < t.bottom; ++r)
    for (int c = 1; c <= kTextCols; ++c) t.At(r, c) = t.At(r + 1, c);
  ClearRow(t, t.bottom);
}

// A cell about to be overwritten: when it holds half of a full-width
// character, the other half becomes a blank.
void BreakWide(TextPlane& t, int row, int col) {
  TextCell& cell = t.At(row, col);
  if (cell.trail && col > 1) {
    TextCell& lead = t.At(row, col - 1);
    lead.code = ' ';
    lead.wide = false;
  } else if (cell.wide && col < kTextCols) {
    TextCell& trail = t.At(row, col + 1);
    trail.code = ' ';
    trail.trail = false;
  }
  cell.wide = false;
  cell.trail = false;
}

void PutCell(TextPlane& t, std::uint16_t code) {
  BreakWide(t, t.row, t.col);
  TextCell& cell = t.At(t.row, t.col);
  cell.code = code;
  cell.colour = static_cast<std::uint8_t>(t.colour);
  ++t.col;
}

void PutWide(TextPlane& t, std::uint16_t code) {
  BreakWide(t, t.row, t.col);
  BreakWide(t, t.row, t.col + 1);
  const auto colour = static_cast<std::uint8_t>(t.colour);
  t.At(t.row, t.col) = TextCell{code, colour, true, false};
  t.At(t.row, t.col + 1) = TextCell{code, colour, false, true};
  t.col += 2;
}

// Columns the text takes up to its first line end.
int ItemWidth(std::string_view sjis) {
  int width = 0;
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(sjis[i]);
    if (sjis::IsLead(byte) && i + 1 < sjis.size()) {
      width += 2;
      ++i;
    } else if (byte == '\r' || byte == '\n') {
      break;
    } else if (byte >= 0x20 && byte != 0x7F) {
      ++width;
    }
  }
  return width;
}

}  // namespace

void TextLocate(TextPlane& t, int row, int col) {
  t.row = std::clamp(row, 1, kTextRows);
  t.col = std::clamp(col, 1, kTextCols);
}

void TextNewLine(TextPlane& t) {
  t.col = 1;
  if (t.row == t.bottom) {
    ScrollWindowUp(t);
  } else if (t.row < kTextRows) {
    ++t.row;
  }
  // A cursor in row 25 below the window stays there: rows outside the
  // window never move.
}

void TextPrint(TextPlane& t, std::string_view sjis) {
  // An item that does not fit in the rest of the row starts the next row,
  // unless it could not fit in any row.
  const int width = ItemWidth(sjis);
  if (t.col > 1 && t.col + width - 1 > kTextCols && width <= kTextCols) TextNewLine(t);
  const sjis::Chars chars(sjis);
  for (auto it = chars.begin(); it != chars.end(); ++it) {
    const sjis::Char c = *it;
    if (c.IsDouble()) {
      // Past column 80, or straddling it: the character starts the next row.
      if (t.col >= kTextCols) TextNewLine(t);
      PutWide(t, c.Code());
      continue;
    }
    const auto byte = static_cast<std::uint8_t>(c.bytes[0]);
    if (byte == '\r' || byte == '\n') {
      if (byte == '\r' && c.pos + 1 < sjis.size() && sjis[c.pos + 1] == '\n') ++it;  // CR LF: one new line
      TextNewLine(t);
      continue;
    }
    if (byte < 0x20 || byte == 0x7F) continue;  // other control bytes print nothing
    if (t.col > kTextCols) TextNewLine(t);
    PutCell(t, byte);
  }
}

void TextPrintZone(TextPlane& t) {
  // The next zone start strictly right of the cursor; none left: next row.
  const int next = ((t.col - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  if (next > kTextCols) {
    TextNewLine(t);
    return;
  }
  while (t.col < next) PutCell(t, ' ');
}

void TextSetWindow(TextPlane& t, int top, int bottom) {
  top = std::clamp(top, 1, kTextRows);
  bottom = std::clamp(bottom, 1, kTextRows);
  if (top > bottom) std::swap(top, bottom);
  t.top = top;
  t.bottom = bottom;
}

void TextClearWindow(TextPlane& t) {
  for (int r = t.top; r <= t.bottom; ++r) ClearRow(t, r);
  t.row = t.top;
  t.col = 1;
}

void TextClearAll(TextPlane& t) {
  for (int r = 1; r <= kTextRows; ++r) ClearRow(t, r);
  t.row = 1;
  t.col = 1;
}

std::string TextRowBytes(const TextPlane& t, int row, int col, int len) {
  if (row < 1 || row > kTextRows) return {};
  // At most two bytes a cell; gathered first, so the string is made once.
  std::array<char, 2 * kTextCols> bytes;
  std::size_t n = 0;
  const int first = std::max(col, 1);
  const int last = std::min(col + len - 1, kTextCols);
  for (int c = first; c <= last; ++c) {
    const TextCell& cell = t.At(row, c);
    if (cell.wide && c < last) {
      bytes[n++] = static_cast<char>(cell.code >> 8);
      bytes[n++] = static_cast<char>(cell.code & 0xFF);
      ++c;
    } else if (cell.wide || cell.trail) {
      bytes[n++] = ' ';  // half of a full-width character cut off by the range
    } else {
      bytes[n++] = static_cast<char>(cell.code & 0xFF);
    }
  }
  return std::string(bytes.data(), n);
}

}  // namespace platform
