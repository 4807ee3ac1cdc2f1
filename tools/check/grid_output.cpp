/*
 * Spreads drawn rows over HTML pages planned in advance, writes each page when its last program is
 * done, and feeds the CSV alongside. Each program must be reported once, by Add or Skip, in the
 * order of the folder list, because only a countdown tells where a page ends. Finish comes last:
 * it writes pages still open, then the index, then commits the CSV, and returns the errors
 * gathered on the way.
 */
#include "tools/check/grid_output.h"

#include <cstdio>

namespace check {

namespace fs = std::filesystem;

// Only neighbours with the same folder share a page; a folder that turns up again later starts a
// new one.
std::vector<PagePlan> PlanPages(const fs::path& html, const std::vector<std::string>& folders) {
  std::vector<PagePlan> plan;
  int part = 0;  // of a folder of more than kPageRows programs: "1A (2)"
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const bool same = i > 0 && folders[i] == folders[i - 1];
    if (same && plan.back().rows < kPageRows) {
      ++plan.back().rows;
      continue;
    }
    part = same ? part + 1 : 1;
    plan.push_back({part > 1 ? folders[i] + " (" + std::to_string(part) + ")" : folders[i], {}, 1});
  }
  for (std::size_t p = 0; p < plan.size(); ++p) {
    char number[24];
    // Numbered from 1 in page order: "grid.html" gives "grid-001.html", "grid-002.html".
    std::snprintf(number, sizeof number, "-%03zu", p + 1);
    plan[p].file = html.parent_path() / (html.stem().string() + number + html.extension().string());
  }
  // A single page takes the requested name itself and no title. No programs at all still give one
  // page, with 0 rows.
  if (plan.size() <= 1) return {{"", html, plan.empty() ? 0 : plan[0].rows}};
  return plan;
}

GridOutput::GridOutput(int plant, double minutes, std::vector<Check> checks, GridFiles files,
                       const std::vector<std::string>& folders)
    : plant_(plant), minutes_(minutes), checks_(std::move(checks)), files_(std::move(files)) {
  if (!files_.csv.empty()) {
    csv_ = std::make_unique<tools::OutputFile>(files_.csv);
    csv_->Write(CsvHeader(checks_));
  }
  if (!files_.html.empty()) plan_ = PlanPages(files_.html, folders);
  if (!plan_.empty()) left_ = plan_[0].rows;
}

// Gathers every refusal, not just the first. The index name matters only when there are several
// pages.
std::string GridOutput::Refused() const {
  std::string why;
  if (csv_ && !csv_->ok()) why += "cannot write " + files_.csv.string() + ": " + csv_->why() + "\n";
  for (const PagePlan& page : plan_) {
    const std::string refused = tools::RefusedOutputName(page.file);
    if (!refused.empty()) why += "cannot write " + page.file.string() + ": " + refused + "\n";
  }
  if (plan_.size() > 1) {
    const std::string refused = tools::RefusedOutputName(files_.html);
    if (!refused.empty()) why += "cannot write " + files_.html.string() + ": " + refused + "\n";
  }
  return why;
}

void GridOutput::Add(const DrawnRow& row) {
  if (csv_) csv_->Write(row.csv);
  if (page_ < plan_.size()) {
    if (!current_) current_ = NewPage();
    current_->Add(row);
  }
  Next();
}

std::unique_ptr<GridPage> GridOutput::NewPage() const {
  const std::string index = plan_.size() > 1 ? files_.html.filename().string() : "";
  return std::make_unique<GridPage>(plant_, minutes_, checks_, plan_[page_].title, index);
}

void GridOutput::Skip() { Next(); }

void GridOutput::Next() {
  if (page_ >= plan_.size()) return;
  // A skipped program counts down too, so the rows after it stay on their planned page.
  if (--left_ > 0) return;
  WritePage();
  ++page_;
  if (page_ < plan_.size()) left_ = plan_[page_].rows;
}

void GridOutput::WritePage() {
  const PagePlan& plan = plan_[page_];
  // Moving leaves `current_` null, which makes the next Add start a new page. A page whose
  // programs were all skipped is written empty.
  const std::unique_ptr<GridPage> page = current_ ? std::move(current_) : NewPage();
  const std::string why = tools::WriteOutputFile(plan.file, page->Html());
  if (!why.empty()) errors_ += "cannot write " + plan.file.string() + ": " + why + "\n";
  done_.push_back({plan.title, plan.file.filename().string(), page->counts()});
}

std::string GridOutput::Finish() {
  while (page_ < plan_.size()) {
    // Makes the next countdown reach 0, so a page still waiting for programs is written with the
    // rows it has.
    left_ = 1;
    Next();
  }
  if (plan_.size() > 1) {
    const std::string why = tools::WriteOutputFile(files_.html, IndexHtml(plant_, minutes_, checks_, done_));
    if (!why.empty()) errors_ += "cannot write " + files_.html.string() + ": " + why + "\n";
  }
  if (csv_) {
    const std::string why = csv_->Commit();
    if (!why.empty()) errors_ += "cannot write " + files_.csv.string() + ": " + why + "\n";
  }
  return errors_;
}

}  // namespace check
