#pragma once
// One daily execution log read back: its sessions, each a start header (or
// the records before the first header) and the command records after it.
// Texts here are UTF-8; the log itself is Shift-JIS and is never written.
#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace report {

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
  auto operator<=>(const Date&) const = default;
};
std::string DateText(const Date& d);                      // yyyy-mm-dd
std::optional<Date> ParseDate(std::string_view text);     // yyyy-mm-dd, a real day
std::string ClockText(int seconds);                       // hh:mm:ss, past 24:00 kept going
std::optional<int> ParseClock(std::string_view text);     // hh:mm:ss -> seconds of the day

// What the report lists as read over: a file and line, and why.
struct Skipped {
  std::string file;
  int line = 0;  // 0: the whole file
  std::string why;
};

struct StepChange {
  int step = 0;
  std::string text;  // "" when the step was emptied
};

struct LogRecord {
  int line = 0;         // line of the record's first line in its file
  bool header = false;  // a start header
  int in = -1;          // seconds of the day; -1 when the record has no start time
  int out = -1;         // the header's time, or the command's end
  std::string command;  // the label; a header's text after its time
  std::string name;     // the program name the record shows, blanks cut; often ""
  std::string options;  // a header's command line
  std::vector<StepChange> changes;
};

struct LogSession {
  Date date;
  bool header = false;  // false: records before the file's first header
  std::vector<LogRecord> records;
};

// A daily log's host file name: label (1 to 4 Shift-JIS bytes' worth of
// characters made safe by the trainer), month, day, ".LOG" in any case.
struct LogName {
  std::string label;
  int month = 0;
  int day = 0;
};
std::optional<LogName> ParseLogName(std::string_view file_name);

// Reads a log's bytes. `year` dates records that come before the first
// header. Lines it cannot use are appended to `skipped`.
std::vector<LogSession> ReadDailyLog(std::string_view bytes, const std::string& file, const LogName& name, int year,
                                     std::vector<Skipped>& skipped);

}  // namespace report
