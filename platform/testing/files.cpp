/*
 * Handles host files for tests as plain bytes, opened in binary mode so that line ends pass
 * unchanged. Temporary directories are remembered in one list and removed together, and the
 * snapshot readers return rows from files the machine has written.
 */
#include "platform/testing/files.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <iterator>
#include <stdexcept>

namespace platform::testing {

namespace fs = std::filesystem;

namespace {
struct TempDirs {
  std::vector<fs::path> dirs;
  ~TempDirs() {
    std::error_code ec;
    // The error_code form does not throw, so one directory that cannot be removed does not stop
    // the others.
    for (const auto& d : dirs) fs::remove_all(d, ec);
  }
};
}  // namespace

std::string MakeTempDir() {
  static TempDirs made;  // removed when the test program ends
  std::string pattern = (fs::temp_directory_path() / "rikoro-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real name from here on.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  made.dirs.emplace_back(pattern);
  return pattern;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // getline has taken the LF, so only the CR of a CR LF is left to drop.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> SnapRows(const fs::path& dir, const std::string& name) {
  std::ifstream in(dir / (name + ".txt"), std::ios::binary);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

std::string SnapRow(const fs::path& dir, const std::string& name, int row) {
  const std::vector<std::string> rows = SnapRows(dir, name);
  // Rows count from 1, so row 25 is index 24; the file is read anew on each call.
  return row >= 1 && row <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row - 1)] : "";
}

}  // namespace platform::testing
