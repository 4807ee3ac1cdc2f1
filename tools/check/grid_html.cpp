// The grid's pages: a class's page and the index of a school's pages.
#include <sstream>
#include <string>
#include <vector>

#include "tools/check/grid.h"
#include "tools/check/verdict_tally.h"
#include "tools/writers/html_text.h"

namespace check {

namespace {

using tools::HtmlEscape;

// Put inside each page's head, so a page needs no style file beside it. The class names are shared
// with the cells below and with the chart and step list of FailureScenes; renaming one means
// changing both sides.
const char* kStyle = R"(
body { font-family: "IPAexGothic", "Noto Sans CJK JP", sans-serif; margin: 1.5em; color: #111; }
h1 { font-size: 1.3em; } h2 { font-size: 1.1em; margin-top: 1.5em; }
.en { color: #555; font-weight: normal; font-size: 0.85em; }
table.grid { border-collapse: collapse; font-size: 0.85em; }
table.grid th, table.grid td { border: 1px solid #888; padding: 3px 6px; vertical-align: top; }
table.grid th { background: #eee; }
td.run, td.overall { white-space: nowrap; } td.overall { font-weight: bold; }
td.pass { background: #dfd; } td.fail { background: #fdd; } td.none { background: #f4f4f4; color: #666; }
.failure { page-break-inside: avoid; border-top: 1px solid #ccc; margin-top: 1em; padding-top: 0.5em; display: flex; gap: 2em; flex-wrap: wrap; }
.chart text { font-size: 11px; } .chart path { fill: none; stroke-width: 2; } .chart path.area { stroke: none; fill-opacity: 0.25; }
.chart line.base { stroke: #ddd; } .chart line.fail { stroke: #c00; stroke-dasharray: 3 2; }
ol.steps { font-family: monospace; margin: 0; padding-left: 2.5em; }
ol.steps li.ran { background: #fcc; font-weight: bold; }
table.counts td { text-align: right; white-space: nowrap; } a { color: #036; }
@media print { body { margin: 0; } }
)";

std::string OverallCell(Outcome overall) {
  switch (overall) {
    case Outcome::kPass: return "<td class=\"pass overall\">○ 合格</td>";
    case Outcome::kNotReached: return "<td class=\"none overall\">－ 未到達</td>";
    case Outcome::kFail: return "<td class=\"fail overall\">× 不合格</td>";
  }
  return "";
}

// A verdict not reached shows its reason under the mark, a failure shows its text after it. Both
// are escaped, since they are plain text up to here.
std::string Cell(const Verdict& v) {
  switch (v.outcome) {
    case Outcome::kPass: return "<td class=\"pass\">○ 合格</td>";
    case Outcome::kNotReached: return "<td class=\"none\">－ 未到達<br>" + HtmlEscape(v.what) + "</td>";
    case Outcome::kFail: return "<td class=\"fail\">× " + HtmlEscape(FailureText(v)) + "</td>";
  }
  return "";
}

// One heading for each check, in list order. The count cells and verdict cells follow the same
// order, which is all that ties a cell to its column.
std::string CheckHeads(const std::vector<Check>& checks) {
  std::string h;
  for (const Check& c : checks) h += "<th>" + HtmlEscape(c.ja) + "<br><span class=\"en\">" + HtmlEscape(c.en) + "</span></th>";
  return h;
}

// "合格 3 / 不合格 2 / 未到達 0" as cells, the failures stand out.
std::string CountCells(const std::array<int, 3>& n) {
  // The array is indexed by the value of Outcome, so the counts are fetched by name and do not
  // depend on the order of the enumerators.
  const int pass = n[static_cast<std::size_t>(Outcome::kPass)];
  const int fail = n[static_cast<std::size_t>(Outcome::kFail)];
  const int none = n[static_cast<std::size_t>(Outcome::kNotReached)];
  // The count of programs not reached appears only when it is above 0. With 3 passed, 2 failed and
  // none not reached the cell reads "○3 ×2" and has the fail colour.
  return "<td" + std::string(fail > 0 ? " class=\"fail\"" : "") + ">○" + std::to_string(pass) + " ×" + std::to_string(fail) +
         (none > 0 ? " －" + std::to_string(none) : "") + "</td>";
}

// Default stream formatting drops needless zeros: 10 shows as "10" and 2.5 as "2.5", where
// std::to_string would give "10.000000".
std::string Minutes(double m) {
  std::ostringstream s;
  s << m;
  return s.str();
}

// Opens html and body and leaves them open; GridPage::Html and IndexHtml each close them at their
// end. An empty title leaves only the plant in the heading.
std::string PageHead(int plant, double minutes, const std::string& title) {
  const std::string name = "PLANT" + std::to_string(plant) + " 動作チェック" + (title.empty() ? "" : " " + title);
  return "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\"><title>" + HtmlEscape(name) + "</title><style>" +
         kStyle + "</style></head><body>\n<h1>" + HtmlEscape(name) + " <span class=\"en\">Behaviour checklist, " +
         HtmlEscape(Minutes(minutes)) + " machine minutes per program</span></h1>\n";
}

}  // namespace

// Counts one program: once in the overall result and once under each check.
void GridCounts::Add(const std::vector<Verdict>& verdicts) {
  ++programs;
  ++overall[static_cast<std::size_t>(Overall(verdicts))];
  // Grows the table but never shrinks it, so counts already made are kept and the index below
  // stays in range.
  if (checks.size() < verdicts.size()) checks.resize(verdicts.size());
  for (std::size_t i = 0; i < verdicts.size(); ++i) ++checks[i][static_cast<std::size_t>(verdicts[i].outcome)];
}

GridPage::GridPage(int plant, double minutes, std::vector<Check> checks, std::string title, std::string back)
    : plant_(plant), minutes_(minutes), checks_(std::move(checks)), title_(std::move(title)), back_(std::move(back)) {
  // Sized from the checks at once, so a page that gets no row still has a zero cell under each
  // check heading.
  counts_.checks.resize(checks_.size());
}

// The cells follow the headings of the second table in GridPage::Html: name, ending, overall, then
// the verdicts.
std::string RowHtml(const GridRow& row) {
  std::string html = "<tr><td>" + HtmlEscape(row.name) + "</td><td class=\"run\">" + HtmlEscape(EndingJa(row.run)) + "</td>" +
                     OverallCell(Overall(row.verdicts));
  for (const Verdict& v : row.verdicts) html += Cell(v);
  return html + "</tr>\n";
}

// Draws the row with the page's own checks and hands it to the other overload, so both ways of
// adding count and append alike.
void GridPage::Add(const GridRow& row) { Add(DrawRow(row, checks_)); }

// The row's HTML and scenes were escaped when drawn and are appended unchanged. The verdicts
// travel along only to be counted.
void GridPage::Add(const DrawnRow& row) {
  counts_.Add(row.verdicts);
  rows_ += row.html;
  failures_ += row.scenes;
}

// Assembles the page from what has been added so far and changes nothing, so it can be called
// before the last row too. The counts stand first although they are complete only after the rows;
// that is why rows and scenes are collected in strings of their own.
std::string GridPage::Html() const {
  std::string h = PageHead(plant_, minutes_, title_);
  // A page that stands alone has no index to go back to, so it gets no link.
  if (!back_.empty()) h += "<p><a href=\"" + HtmlEscape(back_) + "\">← 一覧 <span class=\"en\">Index</span></a></p>\n";
  h += "<table class=\"grid counts\"><tr><th>プログラム<br><span class=\"en\">Programs</span></th><th>総合<br><span "
       "class=\"en\">Overall</span></th>" +
       CheckHeads(checks_) + "</tr>\n<tr><td>" + std::to_string(counts_.programs) + "</td>" + CountCells(counts_.overall);
  for (const auto& n : counts_.checks) h += CountCells(n);
  h += "</tr></table>\n<p></p>\n";
  h += "<table class=\"grid\"><tr><th>プログラム<br><span class=\"en\">Program</span></th><th>実行<br><span "
       "class=\"en\">Run</span></th><th>総合<br><span class=\"en\">Overall</span></th>" +
       CheckHeads(checks_) + "</tr>\n" + rows_ + "</table>\n";
  h += "<h2>不合格の場面 <span class=\"en\">Failures: ports around the first failure, steps that ran marked</span></h2>\n";
  return h + failures_ + "</body></html>\n";
}

// No class title and no index link: all rows go on one page, whatever their folders.
std::string GridHtml(const Grid& grid) {
  GridPage page(grid.plant, grid.minutes, grid.checks);
  for (const GridRow& row : grid.rows) page.Add(row);
  return page.Html();
}

// One line for each page and a last line with the sums, built from the counts alone, so the pages
// themselves need not be in memory.
std::string IndexHtml(int plant, double minutes, const std::vector<Check>& checks, const std::vector<PageEntry>& pages) {
  GridCounts all;
  // Gives the total line a cell for each check even when there are no pages.
  all.checks.resize(checks.size());
  for (const PageEntry& p : pages) {
    all.programs += p.counts.programs;
    for (std::size_t k = 0; k < 3; ++k) all.overall[k] += p.counts.overall[k];
    // Bounded by both sizes, so a page with more or fewer counts than there are checks cannot
    // index past either table.
    for (std::size_t i = 0; i < p.counts.checks.size() && i < all.checks.size(); ++i) {
      for (std::size_t k = 0; k < 3; ++k) all.checks[i][k] += p.counts.checks[i][k];
    }
  }
  // `first` goes in as markup, because callers pass a link or bold text. Whatever text they put in
  // it must be escaped by them, as the page loop below does.
  auto line = [&](const std::string& first, const GridCounts& c) {
    std::string row = "<tr><td>" + first + "</td><td>" + std::to_string(c.programs) + "</td>" + CountCells(c.overall);
    for (const auto& n : c.checks) row += CountCells(n);
    return row + "</tr>\n";
  };
  std::string h = PageHead(plant, minutes, "");
  h += "<p>クラスの名前から、そのクラスの表と不合格の場面へ。 <span class=\"en\">Each class's name leads to its grid and "
       "failures.</span></p>\n";
  h += "<table class=\"grid counts\"><tr><th>クラス<br><span class=\"en\">Class</span></th><th>プログラム<br><span "
       "class=\"en\">Programs</span></th><th>総合<br><span class=\"en\">Overall</span></th>" +
       CheckHeads(checks) + "</tr>\n";
  for (const PageEntry& p : pages) {
    h += line("<a href=\"" + HtmlEscape(p.file) + "\">" + HtmlEscape(p.title) + "</a>", p.counts);
  }
  // Sums over the pages: two pages of 40 and 12 programs give 52 here.
  h += line("<b>全体</b> <span class=\"en\">All</span>", all);
  return h + "</table>\n</body></html>\n";
}

}  // namespace check
