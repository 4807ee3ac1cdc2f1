/*
 * Gives tests their host files: scratch directories, whole-file reads and writes, a size-limited
 * disk and readers for text snapshots. MakeTempDir records what it creates in a static list whose
 * destructor deletes it at program exit; SmallDisk mounts over such a directory, so its destructor
 * only has to unmount. SnapRow picks its row out of what SnapRows reads.
 */
#include "platform/testkit/files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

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
    // With an error_code, a directory that cannot be removed neither throws out of the destructor
    // nor keeps the others from being tried.
    std::error_code ec;
    for (const auto& d : dirs) fs::remove_all(d, ec);
  }
};
}  // namespace

SmallDisk::SmallDisk(std::size_t bytes) : dir(MakeTempDir()) {
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
  // When the mount fails, `dir` is still a usable directory, but without the size limit.
  mounted = ::mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
  // MNT_DETACH takes the mount out of the tree even while a file on it is still open.
  if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
}

void SmallDisk::Fill() const {
  const int fd = ::open((fs::path(dir) / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string block(4096, 'f');
  // A short write counts as progress and keeps the size; only a failed one halves it, and 1 / 2 =
  // 0 ends the loop.
  for (std::size_t size = block.size(); size > 0;)
    if (::write(fd, block.data(), size) <= 0) size /= 2;  // the last pages' bytes, down to one
  ::close(fd);
}

std::string MakeTempDir() {
  static TempDirs made;  // removed when the test program ends
  std::string pattern = (fs::temp_directory_path() / "rikoro-test-XXXXXX").string();
  // mkdtemp puts the real name over the X's in place, so `pattern` is the path from here on.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  made.dirs.emplace_back(pattern);
  return pattern;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  // A bare file name has an empty parent path, and there is nothing to create for it.
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A last line without LF still counts and a final LF adds no empty line: "a\r\nb" and "a\r\nb\n"
  // both give "a", "b".
  for (std::string line; std::getline(in, line);) {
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
  // Rows count from 1, so row 1 is rows[0]; a missing snapshot has no rows and fails the range
  // test.
  return row >= 1 && row <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row - 1)] : "";
}

}  // namespace platform::testing
