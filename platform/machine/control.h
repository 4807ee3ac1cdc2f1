#pragma once
// Ways of leaving the code that runs, carried as exceptions so that RAII
// closes files on every path.
#include <string>
#include <utility>

namespace platform {

// Back to the program's restart point (STOP answered no, HELP, the error trap).
struct Restart {};

// A failed DOS operation. The codes are the old DOS/BASIC error numbers:
// 53 file not found, 58 file already exists, 61 disk full, 62 input past
// end of file, 64 bad file name, 70 permission denied, 71 disk not ready.
struct DosError {
  int code;
  std::string file;  // DOS name of the file, where the handling names it (62)
  explicit DosError(int c, std::string f = {}) : code(c), file(std::move(f)) {}
};
namespace dos_error {
inline constexpr int kDeviceFault = 25;
inline constexpr int kFileNotFound = 53;
inline constexpr int kFileExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
}  // namespace dos_error

// The running program ends and the program host starts `name` in its place.
struct StartProgramRequest {
  std::string name;
};

// The running program ends; the program host ends the process with `status`.
struct EndProgramRequest {
  int status;
};

}  // namespace platform
