// rikoro-check's grid read by its headers: the columns in any order, an
// overall column when there is one, names guarded against formulas.
#include "tools/report/check_grid.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace report {
namespace {

TEST(CheckGrid, ColumnsAreFoundByTheirHeadersInAnyOrder) {
  const std::string as_written =
      "\xEF\xBB\xBFprogram,run,ドアに頭をぶつけない / No head strike,人が通り抜けられる / People pass through\r\n"
      "ｱ,600秒まで動いた,合格,合格\r\n"
      "ｲ,3.0秒でプログラム終了,合格,不合格 3.0秒 プログラムが終わった\r\n"
      "'-X,600秒まで動いた,未到達,合格\r\n";
  const std::string reordered =  // another order, an overall column, a quoted name, columns of other things
      "overall,人が通り抜けられる / People pass through,program,ドアに頭をぶつけない / No head strike,run,folder,notes\n"
      "合格,合格,ｱ,合格,600秒まで動いた,3-1,\n"
      "不合格,\"不合格 3.0秒 プログラムが終わった, 人がいた\",ｲ,合格,3.0秒でプログラム終了,3-1,x\n"
      "不合格,合格,'-X,未到達,600秒まで動いた,3-2,\n";  // the grid's own overall word wins
  for (const auto& [csv, overall_x] : {std::pair{as_written, GridOutcome::kNotReached}, std::pair{reordered, GridOutcome::kFail}}) {
    std::vector<Skipped> skipped;
    const CheckGrid g = ParseCheckGrid(csv, "grid.csv", skipped);
    EXPECT_TRUE(skipped.empty());
    ASSERT_EQ(g.programs.size(), 3u);
    EXPECT_EQ(g.Find("ｱ", "data")->overall, GridOutcome::kPass);
    EXPECT_EQ(g.Find("ｲ", "data")->overall, GridOutcome::kFail);
    EXPECT_EQ(g.Find("ｲ", "data")->failed, std::vector<std::string>{"人が通り抜けられる"});
    EXPECT_EQ(g.Find("ｲ", "data")->run, "3.0秒でプログラム終了");
    EXPECT_EQ(g.Find("-X", "data")->overall, overall_x);
  }
}

// A grid of a whole school: one program name in two class folders.
TEST(CheckGrid, AProgramOfTwoFoldersIsTakenFromTheReportsFolder) {
  std::vector<Skipped> skipped;
  const CheckGrid g = ParseCheckGrid(
      "program,run,overall,check,folder\r\nｱ,end,合格,合格,school/3-1\r\nｱ,end,不合格,不合格 1.0秒 x,school/3-2\r\n"
      "ｲ,end,合格,合格,school/3-2\r\n",
      "g.csv", skipped);
  EXPECT_EQ(g.Find("ｱ", "/srv/school/3-2/")->overall, GridOutcome::kFail);
  EXPECT_EQ(g.Find("ｱ", "3-1")->overall, GridOutcome::kPass);
  EXPECT_EQ(g.Find("ｱ", "3-3"), nullptr);  // which of the two, nobody can tell
  EXPECT_EQ(g.Find("ｲ", "3-3")->overall, GridOutcome::kPass);  // a grid of other folders only
  EXPECT_EQ(g.Find("ｲ", "3-1"), nullptr);                        // 3-1 has no ｲ
  EXPECT_EQ(g.Find("ｳ", "3-1"), nullptr);
}

TEST(CheckGrid, RowsOutOfShapeAreListedAndOtherFilesRefused) {
  std::vector<Skipped> skipped;
  const CheckGrid g = ParseCheckGrid("program,run,check\r\nｱ,end,合格\r\nｲ,end\r\n\r\nｳ,end,合格,x\r\n", "g.csv", skipped);
  EXPECT_EQ(g.programs.size(), 1u);
  ASSERT_EQ(skipped.size(), 2u);
  EXPECT_EQ(skipped[0].line, 3);
  EXPECT_EQ(skipped[1].line, 5);
  for (const char* other : {"", "label,date,sessions\r\nABCD,2026-03-15,1\r\n", "\x89PNG\r\n\x1a\n"}) {
    std::vector<Skipped> s;
    EXPECT_THROW(ParseCheckGrid(other, "g.csv", s), std::runtime_error) << other;
  }
}

}  // namespace
}  // namespace report
