/*
 * Turns a finished ClassReport into two CSV texts and derives the second file's name from the
 * first. Labels, commands and program names go through CsvField, which quotes them and keeps a
 * spreadsheet from running them as formulas; dates, times and counts are formatted here and joined
 * as they are.
 */
#include "tools/report/report_csv.h"

#include <cctype>
#include <filesystem>

#include "tools/writers/csv_field.h"

namespace report {

namespace {

// Three bytes long: main cuts them off with substr(3) for standard output, so both must change
// together.
constexpr const char* kBom = "\xEF\xBB\xBF";

using tools::CsvField;

// A negative time means that none is known; the cell stays empty.
std::string Time(int seconds) { return seconds < 0 ? "" : ClockText(seconds); }

}  // namespace

std::string DaysCsv(const ClassReport& r) {
  std::string out = kBom;
  out += "label,date,sessions,commands,runs,saves,loads,simulator_visits,first,last,minutes,span_minutes\r\n";
  for (const PupilReport& p : r.pupils) {
    for (const DayRow& d : p.days) {
      out += CsvField(d.label) + "," + DateText(d.date) + "," + std::to_string(d.sessions) + "," +
             std::to_string(d.commands) + "," + std::to_string(d.runs) + "," + std::to_string(d.saves) + "," +
             std::to_string(d.loads) + "," + std::to_string(d.simulator_visits) + "," + Time(d.first) + "," +
             Time(d.last) + "," + std::to_string(d.Minutes()) + "," + std::to_string(d.SpanMinutes()) + "\r\n";
    }
  }
  return out;
}

std::string RecordsCsv(const ClassReport& r) {
  std::string out = kBom;
  out += "label,date,time_in,time_out,command,program\r\n";
  for (const CommandRow& c : r.records) {
    out += CsvField(c.label) + "," + DateText(c.date) + "," + Time(c.in) + "," + Time(c.out) + "," + CsvField(c.command) +
           "," + CsvField(c.program) + "\r\n";
  }
  return out;
}

// An extension that is .csv in any case is kept as typed, so class.CSV gives class-commands.CSV.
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
