#pragma once
// The daily logs of a data directory, read without changing them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/report/class_report.h"

namespace report {

// A day's log of one pupil stays far below this; anything larger is no log.
inline constexpr std::uintmax_t kMaxLogBytes = 16 * 1024 * 1024;

struct LogDirectory {
  std::vector<ReadLog> logs;  // by file name
  // Device and inode of every file read, so that no output lands on a log.
  std::vector<std::pair<std::uintmax_t, std::uintmax_t>> identities;
};

// Throws std::runtime_error when the directory cannot be listed.
LogDirectory ReadLogDirectory(const std::string& dir, std::vector<Skipped>& skipped);

}  // namespace report
