/*
 * Prints into a fresh `TextPlane` and reads the cells back as Shift-JIS bytes with `TextRowBytes`.
 * A plane starts blank, with the cursor at row 1, column 1 and the window over all 25 rows, so a
 * test sets only what it needs. The cases lie on the edges: column 80 and the pending column 81,
 * the window's bottom row, the last print zone and halves of full-width characters.
 */
#include "platform/machine/text_plane.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/sjis.h"

namespace platform {
namespace {

std::string Row(const TextPlane& t, int row) { return TextRowBytes(t, row, 1, kTextCols); }

// A whole row reads back as 80 bytes, so a short expectation is filled up with blanks to compare
// equal.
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

TEST(TextPlane, AnItemLongerThanARowWrapsAndFullWidthNeverStraddles) {
  TextPlane t;
  TextLocate(t, 5, 79);
  // The item is 81 cells wide, more than any row holds, so it is not moved down whole: `x` and `y`
  // fill columns 79 and 80, and the z's go on in row 6.
  TextPrint(t, "xy" + std::string(79, 'z'));
  EXPECT_EQ(TextRowBytes(t, 5, 79, 2), "xy");
  EXPECT_EQ(TextRowBytes(t, 6, 1, 80), std::string(79, 'z') + " ");

  TextLocate(t, 8, 80);
  const std::string kan = sjis::Sjis(u8"漢");
  // Column 80 has room for one half only, so the character goes to row 9 and column 80 stays
  // blank. After it 78 a's fill row 9 and the last one stands in row 10, column 1.
  TextPrint(t, kan + std::string(79, 'a'));
  EXPECT_EQ(TextRowBytes(t, 8, 80, 1), " ");
  EXPECT_EQ(TextRowBytes(t, 9, 1, 2), kan);
  EXPECT_EQ(t.row, 10);
  EXPECT_EQ(t.col, 2);
}

TEST(TextPlane, AnItemThatDoesNotFitTheRestOfTheRowStartsTheNext) {
  struct Case {
    int col;
    std::string item;
    int row_after, col_after;  // where the item started
  };
  const std::string kan = sjis::Sjis(u8"漢字");
  // The last column an item needs is start + width - 1: `xy` at 79 ends at 80 and stays, `xyz`
  // would end at 81 and moves down. Two full-width characters take four cells, so 77 is the last
  // start that holds them.
  const Case cases[] = {
      {79, "xy", 1, 79},  {79, "xyz", 2, 1}, {1, std::string(80, 'a'), 1, 1},
      {77, kan, 1, 77},   {78, kan, 2, 1},   {80, kan, 2, 1},
      {79, "a\r\nbcd", 1, 79},  // only the part before the line end counts
  };
  for (const Case& c : cases) {
    TextPlane t;
    TextLocate(t, 1, c.col);
    TextPrint(t, c.item);
    const std::string first = c.item.substr(0, c.item.find('\r'));
    EXPECT_EQ(TextRowBytes(t, c.row_after, c.col_after, static_cast<int>(first.size())), first) << c.col << " " << c.item;
  }
}

TEST(TextPlane, FillingTheLastRowDoesNotScrollUntilMoreComes) {
  TextPlane t;
  TextSetWindow(t, 1, 24);
  TextLocate(t, 24, 1);
  // The cursor now waits in column 81 of row 24. If the wrap came at once, the line end below
  // would scroll a second time and leave the text in row 22.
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
    TextPrint(t, std::string(1, static_cast<char>('A' + r - 1)));
  }
  TextSetWindow(t, 10, 12);
  TextLocate(t, 12, 1);
  // `new` replaces the L of row 12. The line end then scrolls rows 10 to 12: J is lost, K moves to
  // row 10 and `new` to row 11.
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
  // Zones are 14 wide and start at 1, 15, 29, 43, 57 and 71. The comma goes strictly right, so 14
  // gives 15 but 15 gives 29; from 71 the next start would be 85, so a new line is made.
  const Case cases[] = {{1, 1, 15},  {14, 1, 15}, {15, 1, 29}, {56, 1, 57}, {70, 1, 71},
                        {71, 2, 1},  {75, 2, 1},  {80, 2, 1},  {81, 2, 1}};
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
  // Each item is ten cells, so NAME5 fills columns 71 to 80 and leaves the cursor in column 81.
  // The comma there makes one new line, not two.
  for (int i = 0; i < 7; ++i) {
    TextPrint(t, "     NAME" + std::to_string(i));
    TextPrintZone(t);
  }
  EXPECT_EQ(TextRowBytes(t, 14, 1, 20), "     NAME0         N");
  EXPECT_EQ(TextRowBytes(t, 14, 71, 10), "     NAME5");
  EXPECT_EQ(TextRowBytes(t, 15, 1, 10), "     NAME6");
}

TEST(TextPlane, NamesInTheLastZoneAreNeverSplit) {
  // Five blanks and a name of each length, printed at each zone, then a comma.
  struct Case {
    int zone, length;
    int row, col;              // where the name stands
    int comma_row, comma_col;  // where the comma leaves the cursor
  };
  const Case cases[] = {
      {1, 8, 1, 6, 1, 15},    {15, 1, 1, 20, 1, 29},  {43, 8, 1, 48, 1, 57}, {57, 8, 1, 62, 1, 71},
      {71, 1, 1, 76, 2, 1},   {71, 5, 1, 76, 2, 1},   {71, 6, 2, 6, 2, 15},  {71, 8, 2, 6, 2, 15},
  };
  for (const Case& c : cases) {
    TextPlane t;
    const std::string name(static_cast<std::size_t>(c.length), 'N');
    TextLocate(t, 1, c.zone);
    TextPrint(t, "     " + name);
    TextPrintZone(t);
    SCOPED_TRACE("zone " + std::to_string(c.zone) + ", length " + std::to_string(c.length));
    EXPECT_EQ(TextRowBytes(t, c.row, c.col - 5, c.length + 5), "     " + name);
    EXPECT_EQ(t.row, c.comma_row);
    EXPECT_EQ(t.col, c.comma_col);
  }
  // 31 names of 8 characters in the save screen's window: five a row, all whole.
  TextPlane t;
  TextSetWindow(t, 14, 22);
  TextClearWindow(t);
  // An item of 13 cells at column 71 would end at 83, so it moves down whole and a row holds five.
  // The 31 names end in row 20, so the window does not scroll.
  for (int k = 0; k < 31; ++k) {
    TextPrint(t, "     NAME" + std::string(k < 10 ? "000" : "00") + std::to_string(k));
    TextPrintZone(t);
  }
  for (int k = 0; k < 31; ++k)
    EXPECT_EQ(TextRowBytes(t, 14 + k / 5, 6 + 14 * (k % 5), 8), "NAME" + std::string(k < 10 ? "000" : "00") + std::to_string(k))
        << "name " << k;
}

TEST(TextPlane, OverwritingHalfAFullWidthCharacterBlanksTheOtherHalf) {
  TextPlane t;
  const std::string two = sjis::Sjis(u8"全角");
  TextPrint(t, two);  // cells 1-2 and 3-4
  // The x lands on the trail half. Were `wide` left set in column 1, `TextRowBytes` would still
  // give the old character and skip the x.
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
  // The new character covers the trail of one old character and the lead of the other, so the
  // halves left in columns 1 and 4 both become blanks.
  TextLocate(t, 2, 2);
  TextPrint(t, sjis::Sjis(u8"字"));
  EXPECT_EQ(TextRowBytes(t, 2, 1, 4), " " + sjis::Sjis(u8"字") + " ");
}

TEST(TextPlane, ClearingMovesTheCursorToTheFirstRowCleared) {
  TextPlane t;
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
  // Both ends are clamped, to 25 and 1, and then swapped.
  TextSetWindow(t, 30, -3);
  EXPECT_EQ(t.top, 1);
  EXPECT_EQ(t.bottom, 25);
  EXPECT_EQ(TextRowBytes(t, 26, 1, 5), "");
  EXPECT_EQ(TextRowBytes(t, 1, 78, 10), "   ");
}

}  // namespace
}  // namespace platform
