#pragma once
// The grid's files, written while the programs run, so that a whole school
// fits in little memory: the CSV a line at a time; the HTML a page per class
// folder (split every kPageRows programs) written once its rows are in, and
// an index of the pages at the end. With one page only, that page is the
// HTML file itself. Only the page being filled is held.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/check/grid.h"
#include "tools/writers/output_file.h"

namespace check {

inline constexpr int kPageRows = 100;

struct GridFiles {
  std::filesystem::path html;  // empty: none
  std::filesystem::path csv;   // empty: none
};

// Where each page of a school goes: consecutive programs of one folder, at
// most kPageRows of them; file names beside `html` (grid.html: grid-001.html ...).
struct PagePlan {
  std::string title;
  std::filesystem::path file;
  int rows = 0;
};
std::vector<PagePlan> PlanPages(const std::filesystem::path& html, const std::vector<std::string>& folders);

class GridOutput {
 public:
  // `folders`: the folder of each program, in the order their rows will come.
  GridOutput(int plant, double minutes, std::vector<Check> checks, GridFiles files, const std::vector<std::string>& folders);
  // "" when every file can be written, else why not (checked before any program runs).
  std::string Refused() const;
  // Rows in the order of `folders`; a row that never comes (an unreadable
  // program) is skipped with Skip.
  void Add(const DrawnRow& row);
  void Skip();
  // Puts the files in place: "" when done, else what failed, a line each.
  std::string Finish();

 private:
  void Next();  // one program of the plan done
  void WritePage();
  std::unique_ptr<GridPage> NewPage() const;

  int plant_;
  double minutes_;
  std::vector<Check> checks_;
  GridFiles files_;
  std::unique_ptr<tools::OutputFile> csv_;
  std::vector<PagePlan> plan_;
  std::size_t page_ = 0;  // the page being filled
  int left_ = 0;          // its programs still to come
  std::unique_ptr<GridPage> current_;
  std::vector<PageEntry> done_;
  std::string errors_;
};

}  // namespace check
