// A school's grid: the CSV a line per program, a page per class folder
// (split when long) and an index of the pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testkit/files.h"
#include "tools/check/grid_output.h"

namespace check {

namespace {

namespace fs = std::filesystem;
using platform::testing::ReadFile;

// Repeats each name by its count, in the order given: {{"1A", 2}, {"1B", 1}} becomes 1A, 1A, 1B,
// one entry per program, as PlanPages and GridOutput take them.
std::vector<std::string> Folders(const std::vector<std::pair<std::string, int>>& counts) {
  std::vector<std::string> folders;
  for (const auto& [name, n] : counts) folders.insert(folders.end(), static_cast<std::size_t>(n), name);
  return folders;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Pages follow runs of equal neighbours, not distinct names: 1A, 1B and 1A again must give three
// pages, the two 1A runs kept apart.
TEST(GridOutput, PagesFollowTheClassFoldersAndSplitLongOnes) {
  struct Case {
    std::vector<std::pair<std::string, int>> folders;
    std::vector<std::string> titles;  // "" for the one page written as the HTML file itself
  } cases[] = {
      {{{"1A", 40}}, {""}},
      {{}, {""}},
      {{{"1A", 3}, {"1B", 205}}, {"1A", "1B", "1B (2)", "1B (3)"}},
      {{{"1A", 2}, {"1B", 2}, {"1A", 2}}, {"1A", "1B", "1A"}},
  };
  for (const Case& c : cases) {
    const std::vector<PagePlan> plan = PlanPages("out/grid.html", Folders(c.folders));
    std::vector<std::string> titles;
    for (const PagePlan& p : plan) titles.push_back(p.title);
    EXPECT_EQ(titles, c.titles);
    // Numbering starts at 001, so index 1 must be grid-002.html. A lone page is grid.html itself,
    // and an empty school still gets that one page, which keeps plan[0] valid here.
    EXPECT_EQ(plan[plan.size() > 1 ? 1 : 0].file, fs::path(plan.size() > 1 ? "out/grid-002.html" : "out/grid.html"));
  }
  // 1A takes index 0 and 1B is split into 100, 100 and 5 rows, so index 3 holds the last five.
  EXPECT_EQ(PlanPages("grid.html", Folders({{"1A", 3}, {"1B", 205}}))[3].rows, 5);
}

TEST(GridOutput, ASchoolGetsAnIndexAndAPagePerClass) {
  const fs::path dir = platform::testing::MakeTempDir();
  const std::vector<Check> checks = ChecklistOf(3, DefaultLimits());
  // Two folders make two pages, which turns grid.html into the index; with one folder it would
  // hold the rows itself.
  const std::vector<std::string> folders = Folders({{"1A", 2}, {"1B", 1}});
  GridOutput out(3, 10, checks, {dir / "grid.html", dir / "grid.csv"}, folders);
  ASSERT_EQ(out.Refused(), "");
  const Verdict pass{Outcome::kPass, 0, ""};
  const Verdict fail{Outcome::kFail, 12.5, "南北の黄が1.0秒しかなかった"};
  for (std::size_t i = 0; i < folders.size(); ++i) {
    GridRow row;
    row.name = "P" + std::to_string(i);
    row.folder = folders[i];
    row.run.ending = Ending::kTimeUp;
    // Only P1 fails, and only its second check, so the index must count 1A as one pass and one
    // failure and 1B as one pass.
    row.verdicts = {pass, i == 1 ? fail : pass, pass, pass, pass};
    out.Add(DrawRow(row, checks));
  }
  // The files are put in place by Finish, so they can be read only after it.
  EXPECT_EQ(out.Finish(), "");

  const std::string csv = ReadFile(dir / "grid.csv");
  // The heading and three programs make four line ends.
  EXPECT_EQ(Count(csv, "\r\n"), 4u) << csv;
  EXPECT_NE(csv.find(",folder\r\nP0,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\nP1,10分間 動作,不合格,合格,不合格 12.5秒 南北の黄が1.0秒しかなかった,合格,合格,合格,1A\r\n"),
            std::string::npos)
      << csv;

  const std::string index = ReadFile(dir / "grid.html");
  EXPECT_NE(index.find("<a href=\"grid-001.html\">1A</a></td><td>2</td><td class=\"fail\">○1 ×1</td>"), std::string::npos)
      << index;
  // With no failures the count cell carries no "fail" class, unlike the one for 1A.
  EXPECT_NE(index.find("<a href=\"grid-002.html\">1B</a></td><td>1</td><td>○1 ×0</td>"), std::string::npos) << index;
  EXPECT_NE(index.find("全体</b> <span class=\"en\">All</span></td><td>3</td>"), std::string::npos) << index;

  const std::string first = ReadFile(dir / "grid-001.html");
  EXPECT_NE(first.find("<a href=\"grid.html\">"), std::string::npos);
  EXPECT_NE(first.find("<td>P1</td>"), std::string::npos);
  // P2 belongs to 1B, so finding it here would mean that the page was not cut at the folder's end.
  EXPECT_EQ(first.find("<td>P2</td>"), std::string::npos);
  EXPECT_EQ(Count(first, "class=\"failure\""), 1u);
  EXPECT_NE(ReadFile(dir / "grid-002.html").find("<td>P2</td>"), std::string::npos);
}

TEST(GridOutput, ARefusedNameIsToldBeforeAnyProgramRuns) {
  const fs::path dir = platform::testing::MakeTempDir();
  // A symbolic link stands where the HTML should go. The refusal must be known straight after
  // construction, before Add or Finish is called.
  fs::create_symlink("/etc/passwd", dir / "grid.html");
  GridOutput out(3, 10, ChecklistOf(3, DefaultLimits()), {dir / "grid.html", ""}, {"1A"});
  EXPECT_NE(out.Refused().find("grid.html"), std::string::npos);
}

}  // namespace

}  // namespace check
