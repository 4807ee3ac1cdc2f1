#pragma once
// The teacher's grid: one row per program, one column per check.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/check/checklist.h"
#include "tools/check/run_record.h"

namespace check {

struct GridRow {
  std::string name;    // the program's name, UTF-8
  RunRecord run;
  std::vector<Verdict> verdicts;
  std::string folder;  // the class folder it came from, as given
};

struct Grid {
  int plant = 1;
  double minutes = 10;
  std::vector<Check> checks;
  std::vector<GridRow> rows;
};

// A row as the files and the terminal show it, drawn once its program is
// judged, so that the run itself need not be kept.
struct DrawnRow {
  std::string name;
  std::string folder;
  std::vector<Verdict> verdicts;  // for the counts
  std::string csv;                // its CSV line
  std::string html;               // its row of the page's grid
  std::string scenes;             // its failures' scenes on the page
  std::string terminal;           // its line on standard output
};
DrawnRow DrawRow(const GridRow& row, const std::vector<Check>& checks);

// A cell as the CSV and the terminal show it: "合格", "不合格 12.3秒 ...", "未到達 why".
std::string CellText(const Verdict& v);
// A row's overall cell: "合格", "不合格", "未到達".
std::string OverallText(Outcome overall);

// UTF-8 with a byte-order mark, so spreadsheets read the Japanese; the
// header, then a line per row.
std::string CsvHeader(const std::vector<Check>& checks);
std::string CsvRow(const GridRow& row);
// Its row of a page's grid.
std::string RowHtml(const GridRow& row);
std::string GridCsv(const Grid& grid);

// How many of a set of programs passed, failed or were not reached, overall
// and check by check (indexed by Outcome).
struct GridCounts {
  int programs = 0;
  std::array<int, 3> overall{};
  std::vector<std::array<int, 3>> checks;
  void Add(const std::vector<Verdict>& verdicts);
};

// One page of the grid, for a class: the counts, the grid, then each
// failure with a timing chart of the ports around it and the program's
// steps, those that ran marked. Rows are drawn before they are added, so a
// run is not kept once its row is in.
class GridPage {
 public:
  GridPage(int plant, double minutes, std::vector<Check> checks, std::string title = "", std::string back = "");
  void Add(const GridRow& row);
  void Add(const DrawnRow& row);
  std::string Html() const;
  const GridCounts& counts() const { return counts_; }

 private:
  int plant_;
  double minutes_;
  std::vector<Check> checks_;
  std::string title_;  // the class, "" for none
  std::string back_;   // the index page's file name, "" for none
  GridCounts counts_;
  std::string rows_;
  std::string failures_;
};

// A failure's scenes of a row: one per moment something failed (failure_scene.cpp).
std::string FailureScenes(const GridRow& row, const std::vector<Check>& checks);

// The whole grid as one page.
std::string GridHtml(const Grid& grid);

// The index of a school's pages: a line per page with its counts.
struct PageEntry {
  std::string title;  // the class folder (with its part when split)
  std::string file;   // the page's file name, beside the index
  GridCounts counts;
};
std::string IndexHtml(int plant, double minutes, const std::vector<Check>& checks, const std::vector<PageEntry>& pages);

}  // namespace check
