/*
 * Drives a 25-row, 80-column text screen and reads back Shift-JIS bytes, cell flags and the
 * cursor. Rows and columns count from 1, and a full-width character takes two cells and two bytes,
 * so both counts agree. Cursor, colour and window stay in the plane, so each step starts from what
 * earlier ones left.
 */
#include "platform/text_plane.h"

#include <gtest/gtest.h>

#include <string>

#include "common/sjis.h"

namespace platform {
namespace {

std::string Row(const TextPlane& t, int row) { return TextRowBytes(t, row, 1, kTextCols); }

// Fills up to the width that Row returns, so a comparison also proves the rest of the row blank.
std::string Padded(std::string s) {
  s.resize(kTextCols, ' ');
  return s;
}

TEST(TextPlane, PrintsAtTheCursorInTheCurrentColour) {
  TextPlane t;
  TextLocate(t, 3, 10);
  t.colour = 5;
  TextPrint(t, "AB");
  EXPECT_EQ(TextRowBytes(t, 3, 9, 4), " AB ");
  EXPECT_EQ(t.At(3, 10).colour, 5);
  EXPECT_EQ(t.At(3, 12).colour, 7);
  EXPECT_EQ(t.row, 3);
  EXPECT_EQ(t.col, 12);
}

TEST(TextPlane, FullWidthAndHalfWidthCharacters) {
  TextPlane t;
  const std::string text = sjis::Sjis(u8"出力ｱ1");
  TextPrint(t, text);
  EXPECT_EQ(t.col, 7);  // two full-width cells each, one katakana, one digit
  EXPECT_TRUE(t.At(1, 1).wide);
  EXPECT_TRUE(t.At(1, 2).trail);
  EXPECT_FALSE(t.At(1, 5).wide);
  EXPECT_EQ(TextRowBytes(t, 1, 1, 6), text);
  // A range that cuts a full-width character shows a blank for its half.
  EXPECT_EQ(TextRowBytes(t, 1, 2, 3), " " + sjis::Sjis(u8"力"));
  EXPECT_EQ(TextRowBytes(t, 1, 3, 1), " ");
}

TEST(TextPlane, WrapsPastColumn80AndFullWidthNeverStraddles) {
  TextPlane t;
  TextLocate(t, 5, 79);
  TextPrint(t, "xyz");
  EXPECT_EQ(TextRowBytes(t, 5, 79, 2), "xy");
  EXPECT_EQ(TextRowBytes(t, 6, 1, 2), "z ");

  // One cell is left in the row, too few for a full-width character, so column 80 stays blank.
  TextLocate(t, 8, 80);
  const std::string kan = sjis::Sjis(u8"漢");
  TextPrint(t, kan);
  EXPECT_EQ(TextRowBytes(t, 8, 80, 1), " ");
  EXPECT_EQ(TextRowBytes(t, 9, 1, 2), kan);
  EXPECT_EQ(t.row, 9);
  EXPECT_EQ(t.col, 3);
}

TEST(TextPlane, FillingTheLastRowDoesNotScrollUntilMoreComes) {
  TextPlane t;
  TextSetWindow(t, 1, 24);
  TextLocate(t, 24, 1);
  // A wrap carried out at once would scroll here, and the line end below would then scroll a
  // second time.
  TextPrint(t, std::string(80, 'a'));
  EXPECT_EQ(Row(t, 24), std::string(80, 'a'));
  TextNewLine(t);  // the line end after a full row moves one row only
  EXPECT_EQ(Row(t, 23), std::string(80, 'a'));
  EXPECT_EQ(t.row, 24);
  EXPECT_EQ(t.col, 1);
}

TEST(TextPlane, ScrollsOnlyTheWindow) {
  TextPlane t;
  for (int r = 1; r <= kTextRows; ++r) {
    TextLocate(t, r, 1);
    // Rows 1 to 25 get A to Y, so a letter tells which row moved.
    TextPrint(t, std::string(1, static_cast<char>('A' + r - 1)));
  }
  TextSetWindow(t, 10, 12);
  TextLocate(t, 12, 1);
  // Overwrites L in row 12; the line end then drops J from row 10 and moves K and this text up one
  // row.
  TextPrint(t, "new");
  TextNewLine(t);
  TextPrint(t, "last");
  EXPECT_EQ(Row(t, 9), Padded("I"));
  EXPECT_EQ(Row(t, 10), Padded("K"));
  EXPECT_EQ(Row(t, 11), Padded("new"));
  EXPECT_EQ(Row(t, 12), Padded("last"));
  EXPECT_EQ(Row(t, 13), Padded("M"));
  EXPECT_EQ(t.At(12, 10).colour, 7);

  // A one-row window: each line end clears that row and nothing else moves.
  TextSetWindow(t, 24, 24);
  TextLocate(t, 24, 1);
  TextPrint(t, "message");
  TextNewLine(t);
  EXPECT_EQ(Row(t, 23), Padded("W"));
  EXPECT_EQ(Row(t, 24), Padded(""));
  EXPECT_EQ(Row(t, 25), Padded("Y"));

  // Below the window the cursor stays in row 25.
  TextLocate(t, 25, 1);
  TextNewLine(t);
  EXPECT_EQ(t.row, 25);
  EXPECT_EQ(Row(t, 25), Padded("Y"));
}

TEST(TextPlane, PrintCommaMovesToTheNextZone) {
  struct Case {
    int from, row, col;
  };
  // Zones start every 14 columns: 1, 15, 29, 43, 57 and 71. From 56 the next start is 57; from 71
  // on none is left, so the cursor goes to the next row.
  const Case cases[] = {{1, 1, 15}, {14, 1, 15}, {15, 1, 29}, {56, 1, 57}, {70, 1, 71}, {71, 2, 1}, {80, 2, 1}};
  for (const Case& c : cases) {
    TextPlane t;
    TextLocate(t, 1, c.from);
    TextPrintZone(t);
    EXPECT_EQ(t.row, c.row) << "from " << c.from;
    EXPECT_EQ(t.col, c.col) << "from " << c.from;
  }
  // Names flowing along the zones of a window, as a list of files does.
  TextPlane t;
  TextSetWindow(t, 14, 22);
  TextClearWindow(t);
  // The sixth name fills columns 71 to 80 exactly, so the zone move after it must go down one row,
  // not two, for NAME6 to land on row 15.
  for (int i = 0; i < 7; ++i) {
    TextPrint(t, "     NAME" + std::to_string(i));
    TextPrintZone(t);
  }
  EXPECT_EQ(TextRowBytes(t, 14, 1, 20), "     NAME0         N");
  EXPECT_EQ(TextRowBytes(t, 14, 71, 10), "     NAME5");
  EXPECT_EQ(TextRowBytes(t, 15, 1, 10), "     NAME6");
}

TEST(TextPlane, OverwritingHalfAFullWidthCharacterBlanksTheOtherHalf) {
  TextPlane t;
  const std::string two = sjis::Sjis(u8"全角");
  TextPrint(t, two);  // cells 1-2 and 3-4
  TextLocate(t, 1, 2);
  TextPrint(t, "x");
  EXPECT_EQ(TextRowBytes(t, 1, 1, 4), " x" + sjis::Sjis(u8"角"));
  EXPECT_FALSE(t.At(1, 1).wide);

  TextLocate(t, 1, 3);
  TextPrint(t, "y");
  EXPECT_EQ(TextRowBytes(t, 1, 1, 4), " xy ");
  EXPECT_FALSE(t.At(1, 4).trail);

  // A full-width character written one cell to the right of another.
  TextLocate(t, 2, 1);
  TextPrint(t, two);
  // The new character takes cells 2 and 3, half of each old one, so cells 1 and 4 both turn blank.
  TextLocate(t, 2, 2);
  TextPrint(t, sjis::Sjis(u8"字"));
  EXPECT_EQ(TextRowBytes(t, 2, 1, 4), " " + sjis::Sjis(u8"字") + " ");
}

TEST(TextPlane, ClearingMovesTheCursorToTheFirstRowCleared) {
  TextPlane t;
  // Differs from 7, so the check after clearing shows that cleared cells do not take the current
  // colour.
  t.colour = 12;
  for (int r = 1; r <= kTextRows; ++r) {
    TextLocate(t, r, 1);
    TextPrint(t, "row");
  }
  TextSetWindow(t, 5, 7);
  TextClearWindow(t);
  EXPECT_EQ(Row(t, 4), Padded("row"));
  EXPECT_EQ(Row(t, 5), Padded(""));
  EXPECT_EQ(Row(t, 7), Padded(""));
  EXPECT_EQ(Row(t, 8), Padded("row"));
  EXPECT_EQ(t.At(6, 1).colour, 7);
  EXPECT_EQ(t.row, 5);
  EXPECT_EQ(t.col, 1);

  TextLocate(t, 20, 20);
  TextClearAll(t);
  for (int r = 1; r <= kTextRows; ++r) EXPECT_EQ(Row(t, r), Padded("")) << r;
  EXPECT_EQ(t.row, 1);
  EXPECT_EQ(t.col, 1);
}

TEST(TextPlane, OutOfRangeArgumentsAreHeldToTheScreen) {
  TextPlane t;
  TextLocate(t, 0, 99);
  EXPECT_EQ(t.row, 1);
  EXPECT_EQ(t.col, 80);
  TextSetWindow(t, 30, -3);
  EXPECT_EQ(t.top, 1);
  EXPECT_EQ(t.bottom, 25);
  EXPECT_EQ(TextRowBytes(t, 26, 1, 5), "");
  // Only columns 78 to 80 exist, so ten requested cells give three blanks.
  EXPECT_EQ(TextRowBytes(t, 1, 78, 10), "   ");
}

}  // namespace
}  // namespace platform
