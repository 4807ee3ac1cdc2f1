#pragma once
// Files for the tests: host files read and written whole, fresh temporary
// directories, and the text snapshots the machine writes (RIKORO_SNAP).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::testing {

// A fresh empty directory under the system's temp dir, removed at exit of the test.
std::string MakeTempDir();

// A disk that really fills: a tmpfs of `bytes` of its own, mounted at a
// fresh temporary directory and unmounted when it goes. Mounting needs
// root; `mounted` is false without it (the test then skips).
struct SmallDisk {
  explicit SmallDisk(std::size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  // Writes a file of its own ("filler") until not one more byte goes in.
  void Fill() const;
  std::string dir;
  bool mounted = false;
};

// The bytes of a file; "" when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// Writes a file whole (replacing it), making its directory first.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// The lines of a text, each without its LF or CR LF.
std::vector<std::string> Lines(const std::string& text);

// The rows of the text snapshot <dir>/<name>.txt as it holds them (UTF-8,
// 80 columns); none when there is no such snapshot.
std::vector<std::string> SnapRows(const std::filesystem::path& dir, const std::string& name);
// Row `row` (1..25) of that snapshot; "" when it has none.
std::string SnapRow(const std::filesystem::path& dir, const std::string& name, int row);

}  // namespace platform::testing
