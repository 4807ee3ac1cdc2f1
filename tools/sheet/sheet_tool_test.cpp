// rikoro-sheet on saved programs: the printed sheet, then the flowchart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/program_files.h"
#include "platform/text/sjis.h"
#include "platform/testkit/headless_machine.h"
#include "platform/testkit/commands.h"
#include "platform/testkit/files.h"
#include "platform/testkit/golden.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::CommandOutput;
using platform::testing::OneBlank;
using platform::testing::ReadFile;

// A saved program as the trainer writes it: 20 lines of Shift-JIS with CR LF.
void Save(const fs::path& file, const StepTexts& steps) {
  std::string bytes;
  // Steps count from 1, so slot 0 is left out. Empty steps still give a line, which keeps the file
  // at 20 lines however short the program is.
  for (int i = 1; i <= 20; ++i) bytes += steps[static_cast<std::size_t>(i)] + "\r\n";
  platform::testing::WriteFile(file, bytes);
}

std::string Sheet(const fs::path& dir, const std::string& args) {
  // Runs the tool inside the directory so that relative names work, with a fixed clock so that the
  // printed date is the same on every run. Error output is merged in and the exit status added as
  // a last line, so one string answers for messages and status alike.
  return CommandOutput("cd '" + dir.string() + "' && RIKORO_CLOCK='2026-03-15 10:00:00' '" RIKORO_SHEET_EXE "' " + args +
                       " 2>&1; echo status=$?");
}

TEST(SheetTool, EachProgramGivesItsSheetAndItsFlowchart) {
  const fs::path dir = platform::testing::MakeTempDir();
  Save(dir / "SAMPLE", DefaultProgram());
  StepTexts loop{};
  loop[1] = sjis::Sjis(u8"出力  1　ON");
  loop[2] = sjis::Sjis(u8"ｶｳﾝﾀ  3回飛べ→ 1へ");
  // The half-width katakana name takes the tool through its conversion to Shift-JIS and back,
  // which a plain ASCII name would hardly exercise.
  Save(dir / "ﾙｰﾌﾟ", loop);

  EXPECT_NE(Sheet(dir, "SAMPLE -o one.pdf").find("status=0"), std::string::npos);
  // One page for the printed sheet and one for the flowchart.
  EXPECT_NE(CommandOutput("pdfinfo " + (dir / "one.pdf").string()).find("Pages:           2"), std::string::npos);
  const std::string sheet = CommandOutput("pdftotext -f 1 -l 1 -layout " + (dir / "one.pdf").string() + " -");
  EXPECT_NE(sheet.find("SAMPLE"), std::string::npos);
  EXPECT_NE(sheet.find("2026-03-15"), std::string::npos);
  const std::string chart = OneBlank(CommandOutput("pdftotext -layout -f 2 -l 2 " + (dir / "one.pdf").string() + " -"));
  for (const char* text : {"はじめ", "おわり", "名前", "出力 8 OFF"}) EXPECT_NE(chart.find(text), std::string::npos) << text;

  // Two programs, readings over the kanji, and a name already taken.
  EXPECT_NE(Sheet(dir, "SAMPLE ﾙｰﾌﾟ --ruby -o one.pdf").find("one-2.pdf"), std::string::npos);
  // Two pages for each of the two programs. The earlier one.pdf was kept, so this run's output has
  // the numbered name.
  EXPECT_NE(CommandOutput("pdfinfo " + (dir / "one-2.pdf").string()).find("Pages:           4"), std::string::npos);
  // SAMPLE has pages 1 and 2 and the loop program 3 and 4, so page 4 is the second flowchart.
  const std::string ruby = CommandOutput("pdftotext -f 4 -l 4 " + (dir / "one-2.pdf").string() + " -");
  for (const char* text : {"しゅつりょく", "かい", "3回"}) EXPECT_NE(ruby.find(text), std::string::npos) << text;

  // The name is repeated as it was given, and the message is found here only because error output
  // is merged in.
  EXPECT_NE(Sheet(dir, "NOSUCH").find("rikoro-sheet: NOSUCH: no such saved program"), std::string::npos);
  EXPECT_NE(Sheet(dir, "").find("usage: rikoro-sheet"), std::string::npos);
}

TEST(SheetTool, FirstPageMatchesItsGolden) {
  const fs::path dir = platform::testing::MakeTempDir();
  Save(dir / "SAMPLE", DefaultProgram());
  ASSERT_NE(Sheet(dir, "SAMPLE -o sheet.pdf").find("status=0"), std::string::npos);
  // With -singlefile, pdftoppm adds no page number to the name, so the image is page.png.
  CommandOutput("pdftoppm -r 60 -png -f 1 -l 1 -singlefile " + (dir / "sheet.pdf").string() + " " + (dir / "page").string());
  const fs::path golden = fs::path(platform::testing::GoldenDir("tools/sheet/golden")) / "sheet_page1.png";
  const std::string actual = ReadFile(dir / "page.png");
  ASSERT_FALSE(actual.empty());
  // A missing golden is written but the test still fails, so a new picture cannot pass before
  // somebody has looked at it.
  if (!fs::exists(golden)) {
    platform::testing::WriteFile(golden, actual);
    FAIL() << "wrote the missing golden " << golden << "; look at it and commit it";
  }
  int aw = 0, ah = 0, gw = 0, gh = 0;
  const auto a = platform::testing::golden_detail::DecodePng(actual, aw, ah);
  const auto g = platform::testing::golden_detail::DecodePng(ReadFile(golden), gw, gh);
  // The decoded images are compared, not the PNG bytes, so a different compression of the same
  // picture is no difference. The sizes are compared too, since 2 by 3 and 3 by 2 pixels could
  // hold the same data.
  if (a != g || aw != gw || ah != gh) {
    platform::testing::WriteFile(golden.parent_path() / "sheet_page1-actual.png", actual);
    FAIL() << "the first page differs from " << golden;
  }
}

}  // namespace
