#pragma once
// Files a setting names (RIKORO_TRACE, RIKORO_CHART, RIKORO_KEYS, a
// RIKORO_PRINTER file) are the user's choice and may be a FIFO or a device.
// They are opened, read and written without blocking, and every wait also
// watches the end signals (platform/machine/kit_end.h): a signal is heard within a
// fraction of a second, and a reader or writer that never comes is given up.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// How long a FIFO's other end or a stalled device is waited for.
inline constexpr double kSettingFileWaitSeconds = 10.0;

// A descriptor of such a file, closed when it goes.
struct SettingFile {
  int fd = -1;
  SettingFile() = default;
  explicit SettingFile(int f) : fd(f) {}
  SettingFile(SettingFile&& o) noexcept : fd(o.fd) { o.fd = -1; }
  SettingFile& operator=(SettingFile&& o) noexcept;
  SettingFile(const SettingFile&) = delete;
  SettingFile& operator=(const SettingFile&) = delete;
  ~SettingFile();
  explicit operator bool() const { return fd >= 0; }
};

// Opens `path` to write (`flags`: O_TRUNC or O_APPEND; created when
// missing). A FIFO without a reader is waited for up to `seconds`. An empty
// SettingFile with `why` set when it cannot be opened ("no reader came
// within 10 s", "an end signal came", the system's error).
SettingFile OpenSettingFile(const std::string& path, int flags, std::string& why,
                            double seconds = kSettingFileWaitSeconds);
// Writes all of `bytes`; a reader that takes nothing for `seconds`, or an
// end signal while waiting for it, gives up: false with `why` set.
bool WriteSettingFile(const SettingFile& f, std::string_view bytes, std::string& why,
                      double seconds = kSettingFileWaitSeconds);
// The whole file (a FIFO up to its writer's close), at most `max_bytes`.
// nullopt with `why` set when it cannot be had.
std::optional<std::string> ReadSettingFile(const std::string& path, std::size_t max_bytes, std::string& why,
                                           double seconds = kSettingFileWaitSeconds);

}  // namespace platform
