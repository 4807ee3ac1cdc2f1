#include "tools/report/daily_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sys/time.h>

#include "platform/text/sjis.h"
#include "platform/testkit/files.h"
#include "tools/report/class_report.h"
#include "tools/report/log_directory.h"
#include "tools/report/report_html.h"

namespace report {
namespace {

TEST(LogName, OnlyTheTrainersNamesAreDailyLogs) {
  struct Case {
    const char* file;
    bool log;
    const char* label;
  };
  const Case cases[] = {
      {"ABCD0315.LOG", true, "ABCD"},   {"abcd0315.log", true, "abcd"},
      {"ｱ_ｲ_0316.LOG", true, "ｱ_ｲ_"},  {"田中1231.LOG", true, "田中"},  // 4 bytes of Shift-JIS each
      {"AB0315.LOG", false, ""},        {"ABCDE0315.LOG", false, ""},    {"ABCD1315.LOG", false, ""},
      {"ABCD0230.LOG", false, ""},      {"ABCD0315.TXT", false, ""},     {"ABCD03x5.LOG", false, ""},
  };
  for (const Case& c : cases) {
    const auto name = ParseLogName(c.file);
    EXPECT_EQ(name.has_value(), c.log) << c.file;
    if (name) {
      EXPECT_EQ(name->label, c.label) << c.file;
    }
  }
}

// A log cut by a full disk and patched by hand: what is whole is counted,
// the rest is listed with its line.
TEST(DailyLog, DamagedLogCountsWhatItCanAndListsTheRest) {
  const std::string dir = std::string(std::getenv("RIKORO_SOURCE_DIR")) + "/tools/report/testdata";
  std::vector<Skipped> skipped;
  const LogDirectory d = ReadLogDirectory(dir, skipped);
  ASSERT_EQ(d.logs.size(), 1u);
  const ReadLog& log = d.logs[0];
  EXPECT_EQ(log.name.label, "KLMN");

  // Two years in one file, each from its header.
  ASSERT_EQ(log.sessions.size(), 2u);
  EXPECT_EQ(DateText(log.sessions[0].date), "2025-03-16");
  EXPECT_EQ(DateText(log.sessions[1].date), "2026-03-16");
  EXPECT_EQ(log.sessions[0].records[0].options, "-K 2");

  std::vector<std::string> commands;
  for (const LogRecord& r : log.sessions[0].records) commands.push_back(r.command);
  const std::vector<std::string> expected = {"ﾘｺﾛ君 V3.5H ｵﾌﾟｼｮﾝｽｲｯﾁ= -K 2", "ﾘｺﾛ君ｽﾀｰﾄ", "＠実行", "出力選択", "＠実行", "＠保存"};
  EXPECT_EQ(commands, expected);
  EXPECT_EQ(log.sessions[0].records.back().name, "ﾃｽﾄ");
  EXPECT_EQ(log.sessions[0].records.back().in, 13 * 3600 + 5 * 60);

  std::vector<std::pair<int, std::string>> lines;
  for (const Skipped& s : skipped) {
    EXPECT_EQ(s.file, "KLMN0316.LOG");
    lines.emplace_back(s.line, s.why);
  }
  const std::vector<std::pair<int, std::string>> listed = {
      {9, "step number out of range"},  {11, "record without its end (counted)"},
      {12, "text cut short before a record"}, {14, "record of an unknown kind"},
      {17, "2 lines not understood"},   {24, "last line cut short"}};
  EXPECT_EQ(lines, listed);

  ClassReport r = BuildClassReport(d.logs, std::nullopt, std::nullopt);
  r.skipped = skipped;
  // The page ends with the same list.
  EXPECT_NE(ReportHtml(r, "data").find("<li>KLMN0316.LOG:12 — text cut short before a record</li>"), std::string::npos);
  ASSERT_EQ(r.pupils.size(), 1u);
  const PupilReport& p = r.pupils[0];
  ASSERT_EQ(p.days.size(), 2u);
  EXPECT_EQ(p.days[0].commands, 4);
  EXPECT_EQ(p.days[0].runs, 2);
  EXPECT_EQ(p.days[0].saves, 1);
  EXPECT_EQ(p.days[0].Minutes(), 5);
  EXPECT_EQ(p.days[1].simulator_visits, 1);
  EXPECT_EQ(p.visits_by_plant.at(1), 1);
}

// A log whose first records come before any header (the trainer came back
// from a simulator after midnight) takes its year from the file's time: the
// year it was last written in, or the one before when that was already
// past the file's day.
TEST(DailyLog, RecordsBeforeAnyHeaderTakeTheYearOfTheFilesTime) {
  struct Case {
    const char* file;
    int written[3];  // year, month, day of the file's time
    int year;
  };
  const Case cases[] = {{"ABCD0316.LOG", {2025, 3, 16}, 2025}, {"ABCD0316.LOG", {2026, 7, 1}, 2026},
                        {"ABCD1231.LOG", {2026, 1, 4}, 2025}};
  for (const Case& c : cases) {
    const std::string dir = platform::testing::MakeTempDir();
    const std::string path = dir + "/" + c.file;
    platform::testing::WriteFile(path, sjis::Sjis("< 7  IN-00:02:00 OUT-00:03:00 ＠ｼﾐｭﾚ1 \r\n >\r\n"));
    std::tm tm{};
    tm.tm_year = c.written[0] - 1900;
    tm.tm_mon = c.written[1] - 1;
    tm.tm_mday = c.written[2];
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    const ::timeval times[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
    std::vector<Skipped> skipped;
    const LogDirectory d = ReadLogDirectory(dir, skipped);
    ASSERT_EQ(d.logs.size(), 1u);
    ASSERT_EQ(d.logs[0].sessions.size(), 1u);
    EXPECT_EQ(d.logs[0].sessions[0].date.year, c.year) << c.file << " " << c.written[0];
    ASSERT_EQ(skipped.size(), 1u);  // said at the end of the page
    EXPECT_EQ(skipped[0].line, 1);
  }
}

// Logs built here from their lines (UTF-8, written as the trainer writes them).
std::string Log(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) bytes += sjis::Sjis(l) + "\r\n";
  return bytes;
}

ReadLog Read(const std::string& file, const std::vector<std::string>& lines, int year = 2026) {
  std::vector<Skipped> skipped;
  ReadLog log;
  log.name = *ParseLogName(file);
  log.file = file;
  log.sessions = ReadDailyLog(Log(lines), file, log.name, year, skipped);
  EXPECT_TRUE(skipped.empty()) << skipped[0].line << " " << skipped[0].why;
  return log;
}

// The name shows only when it differs from the name at the last load or
// save; the program is the changed steps played back; the evening's work
// runs past midnight, and the trainer back from a simulator writes to the
// next day's file, which has no header.
TEST(ClassReport, NamesProgramAndMidnightFromTheRecords) {
  const std::vector<ReadLog> logs = {
      Read("ABCD0315.LOG", {"< 0  2026-03-15 23:50:00 ﾘｺﾛ君 V3.5H ｵﾌﾟｼｮﾝｽｲｯﾁ=  >",
                            "< 1  IN-23:50:00 OUT-23:50:00 ﾘｺﾛ君ｽﾀｰﾄ ", " | 1 :出力  1　ON ", " >",
                            "< 2  IN-23:51:00 OUT-23:51:30 ＠呼出 ｼﾝｺﾞｳ   ", " | 1 :出力  2　ON ", " | 2 :時間  3 秒 ", " >",
                            "< 3  IN-23:52:00 OUT-23:52:10 ＠修正 ｼﾝｺﾞｳ   ", " | 2 :時間  5 秒 ", " >",
                            "< 4  IN-23:53:00 OUT-23:53:40 ＠保存 ｼﾝｺﾞｳ2  ", " >",
                            "< 5  IN-23:54:00 OUT-23:54:05 ＠呼出 ", " >",  // the same program again
                            "< 6  IN-23:59:00 OUT-00:01:00 ＠修正 ", " | 2 : ", " >"}),  // step 2 emptied
      Read("ABCD0316.LOG", {"< 7  IN-00:02:00 OUT-00:03:00 ＠ｼﾐｭﾚ1 ｼﾝｺﾞｳ2  ", " >",
                            "< 8  IN-00:04:00 OUT-00:04:20 ＠修正 ｼﾝｺﾞｳ2  ", " | 2 :時間  7 秒 ", " >",
                            "< 9  IN-00:05:00 OUT-00:05:05 ＠実行 ｼﾝｺﾞｳ2  ", " >"}),
  };
  const ClassReport all = BuildClassReport(logs, std::nullopt, std::nullopt);
  ASSERT_EQ(all.pupils.size(), 1u);
  const PupilReport& p = all.pupils[0];
  ASSERT_EQ(p.days.size(), 2u);
  EXPECT_EQ(DateText(p.days[0].date), "2026-03-15");
  EXPECT_EQ(ClockText(p.days[0].last), "24:01:00");  // past midnight, still the evening's session
  EXPECT_EQ(p.days[0].Minutes(), 11);
  EXPECT_EQ(p.days[0].loads, 2);
  EXPECT_EQ(DateText(p.days[1].date), "2026-03-16");
  EXPECT_EQ(p.days[1].sessions, 0);
  EXPECT_EQ(p.days[1].simulator_visits, 1);

  std::vector<std::string> names;
  for (const CommandRow& c : all.records) names.push_back(c.program);
  const std::vector<std::string> expected = {"", "", "ｼﾝｺﾞｳ", "ｼﾝｺﾞｳ", "ｼﾝｺﾞｳ2", "ｼﾝｺﾞｳ2", "ｼﾝｺﾞｳ2", "ｼﾝｺﾞｳ2", "ｼﾝｺﾞｳ2", "ｼﾝｺﾞｳ2"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(p.program[1], "出力  2　ON");
  EXPECT_EQ(p.program[2], "時間  7 秒");
  // Step 2 was edited three times; what the load brought in is no edit.
  ASSERT_EQ(p.changes_by_step.size(), 1u);
  EXPECT_EQ(p.changes_by_step.at(2).count, 3);

  // A period of the second day only: its counts, and the program as the
  // whole history left it.
  const ClassReport second_day = BuildClassReport(logs, Date{2026, 3, 16}, Date{2026, 3, 16});
  ASSERT_EQ(second_day.pupils.size(), 1u);
  const PupilReport& q = second_day.pupils[0];
  ASSERT_EQ(q.days.size(), 1u);
  EXPECT_EQ(q.days[0].runs, 1);
  EXPECT_EQ(q.days[0].loads, 0);
  EXPECT_EQ(q.program_name, "ｼﾝｺﾞｳ2");
  EXPECT_EQ(q.program[2], "時間  7 秒");
  EXPECT_EQ(q.changes_by_step.at(2).count, 1);
}

}  // namespace
}  // namespace report
