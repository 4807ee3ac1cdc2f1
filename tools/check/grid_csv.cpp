#include <string>

#include "tools/check/grid.h"
#include "tools/common/csv_field.h"
#include "tools/check/verdict_tally.h"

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

std::string GridCsv(const Grid& grid) {
  std::string csv = "\xEF\xBB\xBF";
  csv += "program,run,overall";
  for (const Check& c : grid.checks) csv += "," + CsvField(c.ja + " / " + c.en);
  csv += "\r\n";
  for (const GridRow& row : grid.rows) {
    csv += CsvField(row.name) + "," + CsvField(EndingJa(row.run)) + "," + OverallText(Overall(row.verdicts));
    for (const Verdict& v : row.verdicts) csv += "," + CsvField(CellText(v));
    csv += "\r\n";
  }
  return csv;
}

}  // namespace check
