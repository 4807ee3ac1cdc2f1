/*
 * Lists a directory, takes the names that ParseLogName accepts, and reads those files through
 * ReadInputFile and ReadDailyLog. A file that cannot be read costs a note in `skipped`, not the
 * run; a directory that cannot be listed throws. A log's identity comes from the fstat made on the
 * descriptor its bytes were read from, so WriteReportFile can later recognise that file under
 * another name.
 */
#include "tools/report/log_directory.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

#include "tools/report/input_file.h"

namespace report {

namespace {

namespace fs = std::filesystem;

bool EndsWithLog(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".LOG";
}

// The year of records written before a file's first header: the file was
// last written in it, unless that was already past the file's day.
int YearOfFile(const struct stat& st, const LogName& name) {
  std::tm tm{};
  const std::time_t t = st.st_mtime;
  ::localtime_r(&t, &tm);
  const int year = tm.tm_year + 1900;
  // A log for 20 December last written on 5 January 2026 gives 2025: January comes before the
  // file's month, so the day must lie in the year before.
  const bool before_file_day = tm.tm_mon + 1 < name.month || (tm.tm_mon + 1 == name.month && tm.tm_mday < name.day);
  return before_file_day ? year - 1 : year;
}

}  // namespace

LogDirectory ReadLogDirectory(const std::string& dir, std::vector<Skipped>& skipped) {
  std::error_code ec;
  std::vector<std::string> names;
  // A failed step also makes the iterator equal to `end`, so `ec` is what tells an error from a
  // finished listing.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  if (ec) throw std::runtime_error(dir + ": " + ec.message());
  // Directory order is unspecified; sorting keeps logs and notes the same from run to run.
  std::sort(names.begin(), names.end());

  LogDirectory out;
  for (const std::string& file : names) {
    const std::optional<LogName> name = ParseLogName(file);
    if (!name) {
      if (EndsWithLog(file)) skipped.push_back({file, 0, "not a daily log's name"});
      continue;
    }
    // Only regular files, never through a link, never waiting on a FIFO.
    const InputFile in = ReadInputFile((fs::path(dir) / file).string(), kMaxLogBytes, false);
    if (!in.why.empty()) {
      skipped.push_back({file, 0, in.why == "too large" ? "too large for a daily log" : in.why});
      continue;
    }
    const std::string& bytes = in.bytes;
    const struct stat& st = in.st;
    ReadLog log;
    log.name = *name;
    log.file = file;
    log.sessions = ReadDailyLog(bytes, file, *name, YearOfFile(st, *name), skipped);
    if (!log.sessions.empty() && !log.sessions.front().header && !log.sessions.front().records.empty()) {
      skipped.push_back({file, log.sessions.front().records.front().line,
                         "records before the first start header: year taken from the file's time (counted)"});
    }
    out.identities.emplace_back(static_cast<std::uintmax_t>(st.st_dev), static_cast<std::uintmax_t>(st.st_ino));
    out.logs.push_back(std::move(log));
  }
  return out;
}

}  // namespace report
