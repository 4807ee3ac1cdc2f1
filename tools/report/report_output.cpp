#include "tools/report/report_output.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

#include "tools/writers/output_file.h"
#include "tools/report/daily_log.h"

namespace report {

std::string WriteReportFile(const std::string& path, std::string_view bytes,
                            const std::vector<std::pair<std::uintmax_t, std::uintmax_t>>& logs) {
  const std::filesystem::path p(path);
  if (ParseLogName(p.filename().string())) return "a report never takes a daily log's name";
  struct stat st {};
  // Followed through a link, so that a link to a log is named as what it is.
  if (::stat(path.c_str(), &st) == 0) {
    const std::pair<std::uintmax_t, std::uintmax_t> id{static_cast<std::uintmax_t>(st.st_dev),
                                                       static_cast<std::uintmax_t>(st.st_ino)};
    if (std::find(logs.begin(), logs.end(), id) != logs.end()) return "that file is a daily log";
  }
  return tools::WriteOutputFile(p, bytes);
}

}  // namespace report
