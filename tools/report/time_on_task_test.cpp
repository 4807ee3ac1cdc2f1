// Time on task: the sum of the sessions of work, a session ending at the
// trainer's quit record or at a pause longer than the gap.
#include <gtest/gtest.h>

#include <vector>

#include "tools/report/class_report.h"

namespace report {
namespace {

struct Rec {
  const char* in;  // "" for a record without a command (a listing shown again)
  const char* out;
  const char* command = "＠実行";
};

std::vector<CommandRow> Rows(const std::vector<Rec>& recs) {
  std::vector<CommandRow> rows;
  for (const Rec& r : recs) {
    CommandRow row;
    row.in = *r.in ? *ParseClock(r.in) : -1;
    row.out = *ParseClock(r.out);
    row.command = *r.in ? r.command : "";
    rows.push_back(row);
  }
  return rows;
}

TEST(TimeOnTask, SessionsEndAtTheQuitOrAtAPauseLongerThanTheGap) {
  struct Case {
    const char* what;
    std::vector<Rec> records;
    int gap_minutes;
    int seconds;
  };
  const Case cases[] = {
      {"two sessions three hours apart",
       {{"09:00:00", "09:00:00", "ﾘｺﾛ君ｽﾀｰﾄ"}, {"09:00:30", "09:01:00"}, {"09:02:00", "09:02:00", "ﾘｺﾛ君終了"},
        {"12:00:00", "12:00:00", "ﾘｺﾛ君ｽﾀｰﾄ"}, {"12:01:00", "12:01:30"}},
       10, 120 + 90},
      {"a pause of exactly the gap goes on", {{"09:00:00", "09:01:00"}, {"09:11:00", "09:12:00"}}, 10, 12 * 60},
      {"a pause a second longer ends it", {{"09:00:00", "09:01:00"}, {"09:11:01", "09:12:00"}}, 10, 60 + 59},
      {"a longer gap joins them", {{"09:00:00", "09:01:00"}, {"09:21:00", "09:22:00"}}, 30, 22 * 60},
      {"after the quit, a minute later is a new session",
       {{"09:00:00", "09:05:00", "ﾘｺﾛ君終了"}, {"09:06:00", "09:07:00"}}, 10, 6 * 60},
      {"a run of half an hour is all work", {{"09:00:00", "09:30:00"}, {"09:31:00", "09:31:10"}}, 10, 31 * 60 + 10},
      {"a listing shown again counts from the record before",
       {{"09:00:00", "09:01:00"}, {"", "09:05:00"}, {"09:20:00", "09:20:30"}}, 10, 5 * 60 + 30},
      {"no records", {}, 10, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WorkSeconds(Rows(c.records), c.gap_minutes * 60), c.seconds) << c.what;
  }
}

}  // namespace
}  // namespace report
