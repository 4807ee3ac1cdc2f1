#include "tools/report/report_csv.h"

#include <cctype>
#include <filesystem>

namespace report {

namespace {

constexpr const char* kBom = "\xEF\xBB\xBF";

// A text from a log: quoted when it holds a separator, and never taken for
// a formula (a label or a name could start with "=").
std::string Field(const std::string& text) {
  std::string s;
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) s += '\'';
  s += text;
  if (s.find_first_of(",\"\r\n") == std::string::npos && (s.empty() || (s.front() != ' ' && s.back() != ' '))) return s;
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

std::string Time(int seconds) { return seconds < 0 ? "" : ClockText(seconds); }

}  // namespace

std::string DaysCsv(const ClassReport& r) {
  std::string out = kBom;
  out += "label,date,sessions,commands,runs,saves,loads,simulator_visits,first,last,minutes\r\n";
  for (const PupilReport& p : r.pupils) {
    for (const DayRow& d : p.days) {
      out += Field(d.label) + "," + DateText(d.date) + "," + std::to_string(d.sessions) + "," +
             std::to_string(d.commands) + "," + std::to_string(d.runs) + "," + std::to_string(d.saves) + "," +
             std::to_string(d.loads) + "," + std::to_string(d.simulator_visits) + "," + Time(d.first) + "," +
             Time(d.last) + "," + std::to_string(d.Minutes()) + "\r\n";
    }
  }
  return out;
}

std::string RecordsCsv(const ClassReport& r) {
  std::string out = kBom;
  out += "label,date,time_in,time_out,command,program\r\n";
  for (const CommandRow& c : r.records) {
    out += Field(c.label) + "," + DateText(c.date) + "," + Time(c.in) + "," + Time(c.out) + "," + Field(c.command) +
           "," + Field(c.program) + "\r\n";
  }
  return out;
}

std::string RecordsCsvPath(const std::string& days_csv_path) {
  const std::filesystem::path p(days_csv_path);
  std::string ext = p.extension().string();
  std::string lower = ext;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Always a spreadsheet's name, whatever the first file was called.
  if (lower != ".csv") ext = ".csv";
  return (p.parent_path() / (p.stem().string() + "-commands" + ext)).string();
}

}  // namespace report
