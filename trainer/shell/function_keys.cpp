/*
 * Holds the fixed table that ties a function number to its label, command and cell, and derives
 * the key row from it. SetFunctionLabels copies the labels into the trainer's state and blanks
 * disabled functions, while PaintLabelCells works straight from the table, so a disabled key keeps
 * its coloured cell.
 */
#include "trainer/shell/function_keys.h"

#include <array>

#include "platform/text/sjis.h"
#include "trainer/edit/edit_commands.h"
#include "trainer/launcher/launcher.h"
#include "trainer/print/print_command.h"
#include "trainer/run/run_commands.h"
#include "trainer/shell/screen_helpers.h"
#include "trainer/storage/storage_commands.h"

namespace {

const std::array<FunctionKey, kFunctionCount + 1>& Table() {
  // The array index is the function number, so the order of the entries matters. Entries ten apart
  // share a cell: 6 and 16 both have unit 11.
  static const std::array<FunctionKey, kFunctionCount + 1> kTable = {{
      {"    ", nullptr, 0},  // entry 0 belongs to no function
      {sjis::Sjis(u8"出力"), OutputStepCommand, 0},
      {sjis::Sjis(u8"時間"), TimeStepCommand, 2},
      {sjis::Sjis(u8"ｶｳﾝﾀ"), CounterStepCommand, 4},
      {sjis::Sjis(u8"飛べ"), JumpStepCommand, 6},
      {sjis::Sjis(u8"入力"), InputStepCommand, 8},
      {sjis::Sjis(u8"消去"), EraseCommand, 11},
      {sjis::Sjis(u8"実行"), RunProgram, 13, true},
      {sjis::Sjis(u8"修正"), ModifyCommand, 15},
      {sjis::Sjis(u8"呼出"), LoadCommand, 17},
      {sjis::Sjis(u8"保存"), SaveCommand, 19},
      {sjis::Sjis(u8"マイ"), MyCommandEntry, 0},
      {"    ", nullptr, 2},
      {"    ", nullptr, 4},
      {"    ", nullptr, 6},
      {"    ", nullptr, 8},
      {sjis::Sjis(u8"削除"), DeleteLineCommand, 11},
      {sjis::Sjis(u8"挿入"), InsertLineCommand, 13},
      {sjis::Sjis(u8"印刷"), PrintCommand, 15, false, true},
      {sjis::Sjis(u8"ｼﾐｭﾚ"), SimulatorCommand, 17},
      {" DEL", FileDeleteCommand, 19},
  }};
  return kTable;
}

}  // namespace

// The cast turns a negative n into a huge index, so at() throws for it as it does for 21.
const FunctionKey& FunctionKeyOf(int n) { return Table().at(static_cast<std::size_t>(n)); }

// Function 15 gives 14 % 10 = 4 and colour 3; function 16 gives 5 and colour 6.
int LabelCellColour(int n) { return (n - 1) % 10 < 5 ? 3 : 6; }

void SetFunctionLabels(Trainer& t) {
  for (int n = 1; n <= kFunctionCount; ++n) {
    const auto i = static_cast<std::size_t>(n);
    t.FunctionLabel[i] = t.FunctionDisabled[i] == 1 ? std::string(4, ' ') : FunctionKeyOf(n).label;
  }
}

void PaintLabelCells(platform::Machine& m) {
  for (int n = 1; n <= 10; ++n) PaintKeyCell(m, FunctionKeyOf(n).unit, 25, LabelCellColour(n));
}
