#pragma once
// Writing the report's files as every tool writes its files (tools/writers/output_file.h),
// and never onto a log.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace report {

// Returns "" when written, else why not. `logs` are the device and inode of
// every log read.
std::string WriteReportFile(const std::string& path, std::string_view bytes,
                            const std::vector<std::pair<std::uintmax_t, std::uintmax_t>>& logs);

}  // namespace report
