/*
 * Turns judged rows into CSV lines and into the drawn form the other outputs take. Each verdict
 * becomes a cell text, CsvRow strings the cells into a line, and DrawRow gathers that line with
 * the HTML row, the failure scenes and the tab-separated terminal line. After DrawRow the run is
 * no longer needed.
 */
#include <string>

#include "tools/check/grid.h"
#include "tools/check/verdict_tally.h"
#include "tools/writers/csv_field.h"

namespace check {

using tools::CsvField;

std::string CellText(const Verdict& v) {
  switch (v.outcome) {
    case Outcome::kPass: return "合格";
    case Outcome::kNotReached: return "未到達 " + v.what;
    case Outcome::kFail: return "不合格 " + FailureText(v);
  }
  return "";
}

std::string OverallText(Outcome overall) {
  switch (overall) {
    case Outcome::kPass: return "合格";
    case Outcome::kNotReached: return "未到達";
    case Outcome::kFail: return "不合格";
  }
  return "";
}

std::string CsvHeader(const std::vector<Check>& checks) {
  std::string csv = "\xEF\xBB\xBF";
  csv += "program,run,overall";
  for (const Check& c : checks) csv += "," + CsvField(c.ja + " / " + c.en);
  return csv + ",folder\r\n";
}

// The fields must stay in the order of CsvHeader: name, ending, overall, one cell for each
// verdict, folder last. A row needs as many verdicts as there are checks, or its folder lands
// under another column.
std::string CsvRow(const GridRow& row) {
  std::string csv = CsvField(row.name) + "," + CsvField(EndingJa(row.run)) + "," + OverallText(Overall(row.verdicts));
  for (const Verdict& v : row.verdicts) csv += "," + CsvField(CellText(v));
  return csv + "," + CsvField(row.folder) + "\r\n";
}

DrawnRow DrawRow(const GridRow& row, const std::vector<Check>& checks) {
  DrawnRow d{row.name, row.folder, row.verdicts, CsvRow(row), RowHtml(row), FailureScenes(row, checks), ""};
  d.terminal = row.name + "\t" + EndingJa(row.run) + "\t" + OverallText(Overall(row.verdicts));
  for (const Verdict& v : row.verdicts) d.terminal += "\t" + CellText(v);
  return d;
}

std::string GridCsv(const Grid& grid) {
  std::string csv = CsvHeader(grid.checks);
  for (const GridRow& row : grid.rows) csv += CsvRow(row);
  return csv;
}

}  // namespace check
