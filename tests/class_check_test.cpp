// A class's programs made by the trainer itself, each spelled through the
// menus and saved through the save command in its own headless session, then
// judged in PLANT3 by rikoro-check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/kit_run.h"

namespace {

namespace fs = std::filesystem;

using platform::testing::Lines;
using platform::testing::ReadFile;

// A CSV row's cells between the run and the folder as letters: P pass, F fail, - not reached (no quoted cells here).
std::string Letters(const std::string& row) {
  std::string letters;
  std::istringstream in(row);
  std::string cell;
  std::getline(in, cell, ',');  // name
  std::getline(in, cell, ',');  // run
  while (std::getline(in, cell, ',')) letters += cell.starts_with("合格") ? 'P' : cell.starts_with("不合格") ? 'F' : '-';
  letters.pop_back();  // the folder
  return letters;
}

TEST(ClassCheck, TenProgramsSavedByTheTrainerGetTheirGrid) {
  const fs::path desk = platform::testing::MakeTempDir();
  const fs::path data = desk / "data";
  fs::create_directories(data);
  std::vector<fs::path> scripts;
  for (const auto& e : fs::directory_iterator(CLASS_CHECK_KEYS)) scripts.push_back(e.path());
  std::sort(scripts.begin(), scripts.end());
  ASSERT_EQ(scripts.size(), 10U);
  for (const fs::path& script : scripts) {
    kit_test::KitRun session;
    session.dir = data;
    EXPECT_EQ(session.Run(ReadFile(script)), 0) << script;
  }

  const std::string command = "cd '" + desk.string() + "' && '" + RIKORO_CHECK_EXE +
                              "' --plant 3 --minutes 5 --html grid.html --csv grid.csv data >check.out 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(desk / "check.out");
  const std::vector<std::string> rows = Lines(ReadFile(desk / "grid.csv"));
  // overall, then both, yellow, all red, green within, outputs 7/8
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"ｱｷ", "PPPPPP"}, {"ｲﾁ", "FPFPPP"}, {"ｳﾐ", "FPFPPP"}, {"ｴﾐ", "FFFFPP"}, {"ｵﾄ", "FFFFFF"},
      {"ｶｲ", "FPPFPP"}, {"ｷﾐ", "FFFFFP"}, {"ｸﾐ", "PPPPPP"}, {"ｹﾝ", "FFFFFP"}, {"ｺﾄ", "PPPPPP"},
  };
  ASSERT_EQ(rows.size(), expected.size() + 1) << ReadFile(desk / "grid.csv");
  EXPECT_TRUE(rows[0].starts_with("\xEF\xBB\xBFprogram,run,"));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(rows[i + 1].starts_with(expected[i].first + ",")) << rows[i + 1];
    EXPECT_EQ(Letters(rows[i + 1]), expected[i].second) << rows[i + 1];
  }
  const std::string html = ReadFile(desk / "grid.html");
  EXPECT_NE(html.find("<td>ｲﾁ</td>"), std::string::npos);
  EXPECT_NE(html.find("南北の黄が1.1秒しかなかった"), std::string::npos);
  // The program that ends after one green says so in the cell of the check it never came to.
  EXPECT_NE(rows[9].find("秒でプログラムが終わった：東西が青にならない"), std::string::npos) << rows[9];
}

}  // namespace
