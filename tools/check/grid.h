#pragma once
// The teacher's grid: one row per program, one column per check.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/check/checklist.h"
#include "tools/check/run_record.h"

namespace check {

struct GridRow {
  std::string name;  // the program's name, UTF-8
  RunRecord run;
  std::vector<Verdict> verdicts;
};

struct Grid {
  int plant = 1;
  double minutes = 10;
  std::vector<Check> checks;
  std::vector<GridRow> rows;
};

// A cell as the CSV and the terminal show it: "合格", "不合格 12.3秒 ...", "未到達 why".
std::string CellText(const Verdict& v);
// A row's overall cell: "合格", "不合格", "未到達".
std::string OverallText(Outcome overall);

// UTF-8 with a byte-order mark, so spreadsheets read the Japanese.
std::string GridCsv(const Grid& grid);
// One self-contained page: the grid, then each failure with a timing chart
// of the ports around it and the program's steps, those that ran marked.
std::string GridHtml(const Grid& grid);

}  // namespace check
