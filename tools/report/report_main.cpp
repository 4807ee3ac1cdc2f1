// rikoro-report DATADIR [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--gap MIN] [--check GRID.csv] [--html FILE] [--csv FILE]
// Reads the daily logs of a data directory and writes the teacher's page and
// spreadsheets. Without --html or --csv the day rows go to standard output.
#include <optional>
#include <iostream>
#include <stdexcept>
#include <string>

#include "tools/report/check_grid.h"
#include "tools/report/class_report.h"
#include "tools/report/input_file.h"
#include "tools/report/log_directory.h"
#include "tools/report/report_csv.h"
#include "tools/report/report_html.h"
#include "tools/report/report_output.h"

namespace {

constexpr const char* kUsage =
    "usage: rikoro-report DATADIR [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--gap MIN] [--check GRID.csv]\n"
    "                     [--html FILE] [--csv FILE]\n"
    "  Reads every daily log (LABELmmdd.LOG) in DATADIR without changing it.\n"
    "  --gap MIN    a pause longer than MIN minutes (default 10) ends a session of work\n"
    "  --check GRID.csv  rikoro-check's grid: the class table adds each pupil's latest verdicts\n"
    "  --csv FILE   one row per pupil and day; beside it (report.csv: report-commands.csv) one row per record\n"
    "  --html FILE  the class's page, self-contained, printable on A4\n"
    "  Without --csv or --html the day rows go to standard output.\n";

// Returns 2, which main passes on as its exit status for a wrong command line; 1 is kept for
// reading and writing that fails.
int Usage(const std::string& why) {
  std::cerr << "rikoro-report: " << why << "\n" << kUsage;
  return 2;
}

// Digits only and at most four of them, so std::stoi can neither throw nor overflow. "0010" gives
// 10; "", "-5", "1.5" and "1441" give nothing.
std::optional<int> GapMinutes(const std::string& text) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int n = std::stoi(text);
  if (n < 1 || n > 1440) return std::nullopt;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir, html, csv, grid_file;
  std::optional<report::Date> from, to;
  int gap_seconds = report::kDefaultGapSeconds;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    // The next argument is taken as the value whatever it looks like: `--html --csv` names a file
    // "--csv". When an option is repeated, the last one counts.
    if (arg == "--from" || arg == "--to" || arg == "--html" || arg == "--csv" || arg == "--gap" || arg == "--check") {
      if (i + 1 >= argc) return Usage(arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--html") html = value;
      if (arg == "--csv") csv = value;
      if (arg == "--check") grid_file = value;
      if (arg == "--gap") {
        const auto minutes = GapMinutes(value);
        if (!minutes) return Usage("--gap " + value + ": a whole number of minutes from 1 to 1440");
        gap_seconds = *minutes * 60;
      }
      if (arg == "--from" || arg == "--to") {
        const auto date = report::ParseDate(value);
        if (!date) return Usage(arg + " " + value + ": not a date of the form YYYY-MM-DD");
        (arg == "--from" ? from : to) = date;
      }
    } else if (!arg.empty() && arg[0] == '-') {
      // A directory whose name starts with a dash has to be given as ./-name.
      return Usage("unknown option " + arg);
    } else if (dir.empty()) {
      dir = arg;
    } else {
      return Usage("one data directory only");
    }
  }
  if (dir.empty()) return Usage("no data directory");
  // Checked after the loop, so the options may come in either order. The same day twice is allowed
  // and means that one day.
  if (from && to && *to < *from) return Usage("--to is before --from");

  std::vector<report::Skipped> skipped;
  report::LogDirectory logs;
  try {
    // Throws only when the directory cannot be listed; single logs that fail are noted in
    // `skipped` and the report goes on without them.
    logs = report::ReadLogDirectory(dir, skipped);
  } catch (const std::runtime_error& e) {
    std::cerr << "rikoro-report: " << e.what() << "\n";
    return 1;
  }
  report::ClassReport r = report::BuildClassReport(logs.logs, from, to, gap_seconds);
  if (!grid_file.empty()) {
    // Unlike a log, the grid may be a symbolic link. It was asked for by name, so a failure to
    // read it ends the run instead of becoming a note.
    const report::InputFile in = report::ReadInputFile(grid_file, report::kMaxGridBytes, true);
    if (!in.why.empty()) {
      std::cerr << "rikoro-report: " << grid_file << ": " << in.why << "\n";
      return 1;
    }
    try {
      report::AddCheckVerdicts(r, report::ParseCheckGrid(in.bytes, grid_file, skipped), dir);
    } catch (const std::runtime_error& e) {
      std::cerr << "rikoro-report: " << e.what() << "\n";
      return 1;
    }
  }
  // Copied only now because ParseCheckGrid can add notes too; an earlier copy would leave those
  // out of the page and of the messages below.
  r.skipped = skipped;
  for (const report::Skipped& k : r.skipped) {
    std::cerr << "rikoro-report: skipped " << dir << "/" << k.file;
    if (k.line > 0) std::cerr << ":" << k.line;
    std::cerr << ": " << k.why << "\n";
  }

  int status = 0;
  // A failed write sets the exit status but does not end the run, so the remaining outputs are
  // still tried. Passing the logs' identities is what lets WriteReportFile refuse a path that
  // leads to a log just read.
  const auto write = [&](const std::string& path, const std::string& bytes) {
    const std::string why = report::WriteReportFile(path, bytes, logs.identities);
    if (why.empty()) return true;
    std::cerr << "rikoro-report: " << path << ": " << why << "\n";
    status = 1;
    return false;
  };
  // The records sheet is written only after the days sheet was. If that one fails, the page is
  // still written and the run ends with 1.
  if (!csv.empty() && write(csv, report::DaysCsv(r))) write(report::RecordsCsvPath(csv), report::RecordsCsv(r));
  if (!html.empty()) write(html, report::ReportHtml(r, dir));
  if (csv.empty() && html.empty()) {
    // On a terminal: no byte-order mark, plain line ends.
    std::string rows = report::DaysCsv(r).substr(3);
    // Takes out the carriage return and leaves the newline, so the search finds one pair fewer
    // each time and the loop ends.
    for (std::size_t at; (at = rows.find("\r\n")) != std::string::npos;) rows.erase(at, 1);
    std::cout << rows;
  }
  return status;
}
