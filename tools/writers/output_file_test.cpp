// The tools' output file written in pieces: whole once committed, nothing
// of it when abandoned, and a taken name never replaced when asked not to.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/testkit/files.h"
#include "tools/writers/output_file.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::ReadFile;
using platform::testing::WriteFile;

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

TEST(OutputFile, PiecesAppearOnlyWhenCommittedAndAnAbandonedFileLeavesTheEarlierOne) {
  const fs::path dir = platform::testing::MakeTempDir();
  const fs::path page = dir / "grid.html";
  WriteFile(page, "earlier");
  {
    tools::OutputFile out(page);
    ASSERT_TRUE(out.Write("<html>"));
    EXPECT_EQ(ReadFile(page), "earlier");  // a reader meanwhile sees the earlier page
    ASSERT_TRUE(out.Write("</html>"));
  }  // abandoned, as when the tool fails half way
  EXPECT_EQ(ReadFile(page), "earlier");
  EXPECT_EQ(Names(dir), std::set<std::string>{"grid.html"});

  tools::OutputFile out(page);
  out.Write("<html>");
  out.Write("</html>");
  EXPECT_EQ(out.Commit(), "");
  EXPECT_EQ(ReadFile(page), "<html></html>");
  EXPECT_EQ(Names(dir), std::set<std::string>{"grid.html"});
}

TEST(OutputFile, ANewNameIsTheFirstFreeOneAndAMissingFolderIsSaid) {
  const fs::path dir = platform::testing::MakeTempDir();
  WriteFile(dir / "sheet.pdf", "first");
  fs::create_symlink("/nowhere", dir / "sheet-2.pdf");  // a dangling link takes its name too
  tools::OutputFile out(dir / "sheet.pdf", tools::Onto::kNewName);
  out.Write("third");
  EXPECT_EQ(out.Commit(), "");
  EXPECT_EQ(out.written(), dir / "sheet-3.pdf");
  EXPECT_EQ(ReadFile(dir / "sheet-3.pdf"), "third");
  EXPECT_EQ(ReadFile(dir / "sheet.pdf"), "first");

  EXPECT_EQ(tools::WriteOutputFile(dir / "no" / "such.csv", "x"), "No such file or directory");
}

}  // namespace
