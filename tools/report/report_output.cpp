/*
 * Checks the target first, by name and then by what stands there, and only then writes all bytes
 * to a temporary file and renames it over the target. The first error is kept, the temporary file
 * removed and the error's text returned.
 */
#include "tools/report/report_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/report/daily_log.h"

namespace report {

std::string WriteReportFile(const std::string& path, std::string_view bytes,
                            const std::vector<std::pair<std::uintmax_t, std::uintmax_t>>& logs) {
  const std::filesystem::path p(path);
  if (ParseLogName(p.filename().string())) return "a report never takes a daily log's name";
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    const std::pair<std::uintmax_t, std::uintmax_t> id{static_cast<std::uintmax_t>(st.st_dev),
                                                       static_cast<std::uintmax_t>(st.st_ino)};
    // Device and inode also recognise a log reached through a link with another name.
    if (std::find(logs.begin(), logs.end(), id) != logs.end()) return "that file is a daily log";
    if (!S_ISREG(st.st_mode)) return "not a regular file";
  }
  // Written beside its place and renamed into it: a reader never sees half a report.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return std::strerror(errno);
  // The mask can only be read by setting it. mkstemp makes the file private to its owner; with
  // mask 022 it becomes 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return std::strerror(error);
  }
  return "";
}

}  // namespace report
