#include "tools/report/report_csv.h"

#include <gtest/gtest.h>

namespace report {
namespace {

// Texts from a log reach the sheet as texts: quoted around a separator and
// never run as a formula.
TEST(ReportCsv, LogTextsStayTexts) {
  ClassReport r;
  CommandRow row;
  row.label = "=A1,";
  row.date = Date{2026, 3, 15};
  row.in = 10 * 3600;
  row.out = 10 * 3600 + 61;
  row.command = "＠実行";
  row.program = "-ｱ\"ｲ";
  r.records.push_back(row);
  EXPECT_EQ(RecordsCsv(r),
            "\xEF\xBB\xBFlabel,date,time_in,time_out,command,program\r\n"
            "\"'=A1,\",2026-03-15,10:00:00,10:01:01,＠実行,\"'-ｱ\"\"ｲ\"\r\n");
}

TEST(ReportCsv, TheRecordsSheetIsNamedBesideTheDaysSheet) {
  const std::pair<const char*, const char*> cases[] = {
      {"out/report.csv", "out/report-commands.csv"},
      {"class.CSV", "class-commands.CSV"},
      {"report", "report-commands.csv"},
      {"ABCD0315.LOG", "ABCD0315-commands.csv"},  // never a log's name
  };
  for (const auto& [days, records] : cases) EXPECT_EQ(RecordsCsvPath(days), records) << days;
}

}  // namespace
}  // namespace report
