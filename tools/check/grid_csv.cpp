#include <string>

#include "tools/check/grid.h"
#include "tools/check/verdict_tally.h"

namespace check {

namespace {

std::string Field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

std::string CellText(const Verdict& v) {
  switch (v.outcome) {
    case Outcome::kPass: return "合格";
    case Outcome::kNotReached: return "未到達";
    case Outcome::kFail: return "不合格 " + Seconds(v.time) + "秒 " + v.what;
  }
  return "";
}

std::string GridCsv(const Grid& grid) {
  std::string csv = "\xEF\xBB\xBF";
  csv += "program,run";
  for (const Check& c : grid.checks) csv += "," + Field(c.ja + " / " + c.en);
  csv += "\r\n";
  for (const GridRow& row : grid.rows) {
    csv += Field(row.name) + "," + Field(EndingJa(row.run));
    for (const Verdict& v : row.verdicts) csv += "," + Field(CellText(v));
    csv += "\r\n";
  }
  return csv;
}

}  // namespace check
