/*
 * Draws both looks of the program listing on a headless machine and reads the result back as text,
 * text colours, pixels and window limits. A test fills a Trainer, calls ShowListing or
 * ShowEntryListing, then checks the screen and, in places, the CurrentLine that the call worked
 * out. Pixel positions follow from text rows 16 lines high: row r starts at y = 16 * (r - 1).
 */
#include "trainer/shell/listing.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/text/number_text.h"
#include "common/step_text.h"
#include "trainer/shell/shell_test_support.h"

namespace {

using shell_test::Row;
using shell_test::S;
using shell_test::U;

struct Point {
  int x, y, colour;
};

// Callers often pass points in pairs, the last pixel inside a shape and the first one outside it,
// so that a box one pixel too large or too small fails.
void ExpectPixels(const platform::Machine& m, std::initializer_list<Point> points) {
  for (const Point& p : points) EXPECT_EQ(m.Point(p.x, p.y), p.colour) << "(" << p.x << "," << p.y << ")";
}

TEST(ListingTest, CurrentLineIsTheFirstEmptyStep) {
  struct Case {
    const char* name;
    std::vector<int> filled;
    int current;
  };
  const Case cases[] = {
      {"empty program", {}, 1},
      {"gap at 4", {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 4},
      {"all 20 filled", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = shell_test::Headless("");
    Trainer t;
    for (int i : c.filled) t.Steps[static_cast<std::size_t>(i)] = S(u8"飛べ  1");
    // No case expects 9, so a listing that left CurrentLine alone would fail.
    t.CurrentLine = 9;
    ShowListing(t, *m);
    EXPECT_EQ(t.CurrentLine, c.current);
    // NumberText puts a blank on either side of the number: 21 fills the four columns, while 4
    // takes three and is followed by a blank of the title's tail.
    EXPECT_EQ(m->TextAt(1, 56, 4), NumberText(c.current) + (c.current < 10 ? " " : ""));
    EXPECT_EQ(m->ColorAt(1, 56), 6);
    // The bar: PaintBar24 at unit 7, row argument CurrentLine + 1, on text row CurrentLine + 2.
    const int y = 16 * (c.current + 1);
    ExpectPixels(*m, {{224, y, 3}, {416, y, 3}, {224, y + 16, 3}, {416, y + 16, 3}, {223, y + 8, 7},
                      {417, y + 8, 7}});
  }
}

TEST(ListingTest, FullProgramShows21AndTheBarBelowStep20) {
  auto m = shell_test::Headless("");
  Trainer t;
  for (int i = 1; i <= 20; ++i) t.Steps[static_cast<std::size_t>(i)] = S(u8"時間  1秒");
  ShowListing(t, *m);
  EXPECT_EQ(m->TextAt(1, 56, 4), " 21 ");
  // Row 23 is y 352..367; the bar reaches y 368, the panel's last line.
  ExpectPixels(*m, {{224, 352, 3}, {416, 368, 3}, {300, 351, 7}, {300, 369, 0}});
  EXPECT_EQ(Row(*m, 22, 25, 13), U(u8" 20:時間  1秒"));
}

TEST(ListingTest, MainListingTextRows) {
  auto m = shell_test::Headless("");
  Trainer t;
  t.Steps = DefaultProgram();
  t.ProgramName = "ABCDEFGH";
  t.LogLabel = "AB__";
  ShowListing(t, *m);
  EXPECT_EQ(Row(*m, 3, 25, 15), U(u8" 1 :出力  1　ON"));
  EXPECT_EQ(Row(*m, 4, 25, 16), U(u8" 2 :出力　1　OFF"));
  EXPECT_EQ(Row(*m, 12, 25, 16), U(u8" 10:出力　5　OFF"));
  // Step 17 is empty, so its row holds only the number and the colon.
  EXPECT_EQ(Row(*m, 19, 25, 5), U(u8" 17: "));
  // The name at 41..48, the current line over the title's trailing blanks.
  EXPECT_EQ(m->TextAt(1, 20, 42),
            S(u8"      ﾌﾟﾛｸﾞﾗﾑ    ") + "    " + "ABCDEFGH" + std::string(7, ' ') + " 17 " + "  ");
  EXPECT_EQ(m->TextAt(1, 77, 4), "AB__");
  const struct {
    int row, col, colour;
  } colours[] = {{1, 20, 7}, {1, 41, 7}, {1, 56, 6}, {1, 77, 3}, {3, 25, 0}, {3, 28, 0}, {3, 29, 0}};
  for (const auto& c : colours) EXPECT_EQ(m->ColorAt(c.row, c.col), c.colour) << c.row << "," << c.col;
  // Rows 1..24 are the scroll region only while drawing; the cursor is off.
  EXPECT_EQ(m->WindowTop(), 24);
  EXPECT_EQ(m->WindowBottom(), 24);
  EXPECT_FALSE(m->Core().text.cursor_on);
}

TEST(ListingTest, MainListingTitleBarAndPanel) {
  auto m = shell_test::Headless("");
  Trainer t;
  t.Steps = DefaultProgram();
  // The listing draws nothing in colour 5, so a pixel it left untouched can be told from one it
  // cleared to 0.
  m->FillBox(0, 0, 639, 399, 5);  // whatever was there before
  ShowListing(t, *m);
  ExpectPixels(*m, {
                       // title bar (160,0)-(481,16), under the panel from y 15 on
                       {160, 0, 1}, {481, 0, 1}, {481, 16, 1}, {159, 0, 0}, {482, 0, 0}, {300, 14, 1},
                       // panel (159,15)-(480,368)
                       {159, 15, 7}, {480, 15, 7}, {159, 368, 7}, {480, 368, 7}, {158, 200, 0}, {481, 200, 0},
                       {300, 369, 0},
                       // the background reaches y 384; row 25 below stays as it was
                       {10, 384, 0}, {10, 385, 5},
                   });
}

TEST(ListingTest, EntryListingIsColour3WithoutBarOrPanel) {
  auto m = shell_test::Headless("");
  Trainer t;
  t.Steps = DefaultProgram();
  t.ProgramName = "XYZ";
  ShowEntryListing(t, *m);
  EXPECT_EQ(t.CurrentLine, 17);
  EXPECT_EQ(Row(*m, 3, 25, 15), U(u8" 1 :出力  1　ON"));
  EXPECT_EQ(Row(*m, 1, 41, 3), U(u8"XYZ"));
  const std::pair<int, int> cells[] = {{1, 20}, {1, 56}, {3, 25}, {3, 29}};
  for (const auto& [row, col] : cells) EXPECT_EQ(m->ColorAt(row, col), 3) << row << "," << col;
  ExpectPixels(*m, {{160, 0, 0}, {300, 100, 0}, {224, 288, 3}, {416, 304, 3}, {223, 290, 0}});
  EXPECT_EQ(m->WindowTop(), 24);
}

}  // namespace
