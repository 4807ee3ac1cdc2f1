// A daily log of any bytes: read, summed up and written out without a
// crash, every record counted in some day, and nothing from the log taken
// for markup on the page.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_desk.h"
#include "tools/report/class_report.h"
#include "tools/report/daily_log.h"
#include "tools/report/report_csv.h"
#include "tools/report/report_html.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  std::vector<report::Skipped> skipped;
  report::ReadLog log;
  log.name = *report::ParseLogName("ABCD0315.LOG");
  log.file = "ABCD0315.LOG";
  log.sessions = report::ReadDailyLog(bytes, log.file, log.name, 2026, skipped);
  for (const report::Skipped& s : skipped) {
    if (s.file != log.file || s.line < 1) fuzz::Fail("a skipped line without its place");
  }
  const report::ClassReport r = report::BuildClassReport({log}, std::nullopt, std::nullopt);
  std::size_t records = 0;
  for (const report::LogSession& s : log.sessions) records += s.records.size();
  if (r.records.size() != records) fuzz::Fail("a record left out of the report");
  const std::string html = report::ReportHtml(r, "data");
  if (html.find("<script") != std::string::npos || html.find("<img") != std::string::npos) {
    fuzz::Fail("log text taken for markup");
  }
  (void)report::DaysCsv(r);
  (void)report::RecordsCsv(r);
  return 0;
}
