// The Kanji printer's paper: where the byte stream puts its characters.
#include "platform/printer/printer_paper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/sjis.h"

namespace {

using platform::printer::LayOutJob;
using platform::printer::PaperSheet;

// A sheet as text: one row per paper line, "y:" then each character at its
// column ('.' where nothing is printed, '_' for a full-width character's
// second column).
std::vector<std::string> Rows(const PaperSheet& sheet) {
  std::vector<std::string> rows;
  for (const auto& line : sheet.lines) {
    std::string row = std::to_string(line.y) + ":";
    // The first column not yet written in the row. An overprinted character adds no dots: after a
    // bar over columns 0 and 1, a "1" at column 1 follows the bar's '_' directly.
    int col = 0;
    for (const auto& c : line.chars) {
      for (; col < c.column; ++col) row += '.';
      sjis::AppendUtf8(row, c.code);
      if (c.width == 2) row += '_';
      col = c.column + c.width;
    }
    rows.push_back(row);
  }
  return rows;
}

const std::string kK = "\x1bK";
const std::string kH = "\x1bH";

TEST(PrinterPaper, StreamsLaidOntoLines) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> rows;
  };
  // The zero bytes need a string built with its length, and "\0" "1" is split so that it is not
  // read as the octal escape \01. In the pitch case LF comes without CR, so c lands at column 1
  // and its row is "32:.c". In the side-bar case the first blank falls on the bar and is dropped,
  // yet it still moves the head on, so the "1" overprints the bar's second column.
  const std::vector<Case> cases = {
      {"single bytes at the default pitch", "AB\r\nC", {"0:AB", "20:C"}},
      {"a JIS code between the Kanji commands", "x" + kK + "\x30\x21" + kH + "y", {"0:x亜_y"}},
      {"Kanji mode: 00h and a byte is half width", kK + "\x30\x21" + std::string("\0" "1\0\xb1", 4) + kH,
       {"0:亜_1ｱ"}},
      {"the line pitch in 1/120 inch", "\x1bT16" "a\r\nb\nc", {"0:a", "16:b", "32:.c"}},
      {"the side bar, CR, then text over it; blanks give way",
       kK + "\x2c\x27" + kH + kK + "\x21\x21" + kH + kK + "\x2c\x27" + kH + "\r 1 :", {"0:┃_1 :┃_"}},
      {"NEC ruled lines", kK + "\x2c\x33\x2c\x25\x2c\x37" + kH, {"0:┏_━_┓_"}},
      {"unknown escapes change nothing", "\x1b>a\x1b" "Zb", {"0:ab"}},
  };
  for (const auto& c : cases) {
    const auto sheets = LayOutJob(c.bytes);
    ASSERT_EQ(sheets.size(), 1u) << c.what;
    EXPECT_EQ(Rows(sheets[0]), c.rows) << c.what;
  }
}

TEST(PrinterPaper, LongLinesWrapAndFullSheetsFeedTheNext) {
  // 91 characters: 90 fill the first line and the last one wraps.
  const auto wrapped = LayOutJob(std::string(platform::printer::kColumnsPerLine + 1, 'x'));
  ASSERT_EQ(wrapped[0].lines.size(), 2u);
  EXPECT_EQ(wrapped[0].lines[1].chars.size(), 1u);

  std::string many;
  // At pitch 16 a sheet takes 73 lines, so 27 go to the second sheet, which starts at height 0
  // again.
  for (int i = 0; i < 100; ++i) many += "line\r\n";
  const auto sheets = LayOutJob("\x1bT16" + many);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].lines.size() + sheets[1].lines.size(), 100u);
  EXPECT_EQ(sheets[1].lines.front().y, 0);
  EXPECT_EQ(LayOutJob("a\fb").size(), 2u);
  EXPECT_EQ(LayOutJob("").size(), 1u);  // a job without ink is still a sheet
}

}  // namespace
