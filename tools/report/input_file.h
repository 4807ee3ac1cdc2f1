#pragma once
// A file the report reads (a daily log, a checklist grid): only a regular
// file, never waiting on a FIFO, and never more than `limit` bytes.
#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace report {

struct InputFile {
  std::string bytes;
  struct stat st {};
  std::string why;  // "" when read; else why not ("too large" when past the limit)
};

// `follow_link`: a symbolic link is read as its file (else refused as "a link, not a file").
InputFile ReadInputFile(const std::string& path, std::uintmax_t limit, bool follow_link);

}  // namespace report
