// The day's list names each command as a teacher says it.
#include "tools/report/command_words.h"

#include <gtest/gtest.h>

namespace report {
namespace {

TEST(CommandWords, EachLoggedCommandInATeachersWords) {
  struct Case {
    const char* command;
    const char* program;
    const char* words;
  };
  const Case cases[] = {
      {"ﾘｺﾛ君ｽﾀｰﾄ", "", "起動"},           {"ﾘｺﾛ君終了", "ｱ", "終了"},
      {"出力選択", "ｱ", "出力"},           {"ｶｳﾝﾀ選択", "", "カウンタ"},
      {"＠実行", "ｱ", "実行"},             {"＠保存", "ｱ", "保存 ｱ"},
      {"＠保存", "", "保存"},              {"＠呼出", "ｼﾝｺﾞｳ", "呼出 ｼﾝｺﾞｳ"},
      {"＠消去", "", "全部消去"},          {"＠ﾌｧｲﾙ削除", "ｱ", "ファイル削除"},  // not the file's name
      {"＠ｼﾐｭﾚ1", "ｱ", "シミュレータ 自動ドア【初級】"}, {"＠ｼﾐｭﾚ3", "", "シミュレータ 交差点【初級】"},
      {"＠ｼﾐｭﾚ4", "", "シミュレータ 交差点【上級】"},    {"＠ｼﾐｭﾚESC", "", "シミュレータ（やめた）"},
      {"＠ｼﾐｭﾚ5", "", "シミュレータ 踏切【初級】"},      {"＠ｼﾐｭﾚ8", "", "シミュレータ 街灯【上級】"},
      {"＠ｼﾐｭﾚ9", "", "シミュレータ 9番"},
      {"＠新命令", "", "＠新命令"},  // a later trainer's command stays as logged
      {"", "ｱ", ""},                 // the listing shown again is no command
  };
  for (const Case& c : cases) {
    CommandRow row;
    row.command = c.command;
    row.program = c.program;
    EXPECT_EQ(CommandWords(row), c.words) << c.command;
  }
}

}  // namespace
}  // namespace report
