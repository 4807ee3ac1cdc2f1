#include "tools/report/command_words.h"

#include <utility>

namespace report {

namespace {

// The simulators as the trainer's menu names them.
std::string PlantTitle(int plant) {
  switch (plant) {
    case 1: return "自動ドア【初級】";
    case 2: return "自動ドア【上級】";
    case 3: return "交差点【初級】";
    case 4: return "交差点【上級】";
    case 5: return "踏切【初級】";
    case 6: return "踏切【上級】";
    case 7: return "街灯【初級】";
    case 8: return "街灯【上級】";
  }
  return std::to_string(plant) + "番";
}

}  // namespace

std::string CommandWords(const CommandRow& row) {
  if (row.header || row.command.empty()) return "";
  if (const auto plant = SimulatorPlant(row.command)) return "シミュレータ " + PlantTitle(*plant);
  static const std::pair<const char*, const char*> kWords[] = {
      {"ﾘｺﾛ君ｽﾀｰﾄ", "起動"},        {"ﾘｺﾛ君終了", "終了"},     {"出力選択", "出力"},
      {"時間選択", "時間"},          {"ｶｳﾝﾀ選択", "カウンタ"},  {"飛べ選択", "飛べ"},
      {"入力選択", "入力"},          {"マイ命令選択", "マイ命令"}, {"＠修正", "修正"},
      {"＠削除", "行の削除"},        {"＠挿入", "行の挿入"},    {"＠消去", "全部消去"},
      {"＠実行", "実行"},            {"＠印刷", "印刷"},        {"＠ｼﾐｭﾚESC", "シミュレータ（やめた）"},
      {"＠ﾌｧｲﾙ削除", "ファイル削除"},  // the record names the program in hand, not the file
  };
  for (const auto& [command, words] : kWords) {
    if (row.command == command) return words;
  }
  // A save or a load says which program it was about.
  static const std::pair<const char*, const char*> kFileWords[] = {{"＠保存", "保存"}, {"＠呼出", "呼出"}};
  for (const auto& [command, words] : kFileWords) {
    if (row.command == command) return row.program.empty() ? words : std::string(words) + " " + row.program;
  }
  return row.command;  // a command of a later trainer: as it was logged
}

}  // namespace report
