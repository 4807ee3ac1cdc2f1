#pragma once
// The open file behind DosFile, and the low-level writes that honour the
// disk budget and turn host errors into DOS codes.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/machine/machine.h"
#include "platform/machine/machine_core.h"

namespace platform {

struct DosFile::Impl {
  bool input = false;
  std::string data;  // input: the whole file, read at open
  std::size_t pos = 0;
  int fd = -1;  // output
  std::shared_ptr<DiskBudget> disk;
  ~Impl();
};

// DOS code of a host errno; `for_input` makes a missing file 53.
int DosCodeOfErrno(int err, bool for_input);
// Opens a file to write (`flags`: O_APPEND or O_TRUNC; created when missing,
// and then `created` set) without following a link; a link, a second name
// of the file (link count above 1), a FIFO or device in the way is
// DosError{70}. Returns the descriptor.
int OpenWritable(const std::filesystem::path& path, int flags, bool* created = nullptr);
// Writes all bytes to fd; throws DosError (61 when the disk or its budget is full).
void WriteAll(int fd, std::string_view bytes, DiskBudget& disk);
// One write of all the bytes (with O_APPEND: at the end, in one piece, as
// far as the disk takes it). `error` is the DOS code when not all were
// written (61 for a full disk or budget), 0 when all were.
struct WriteOutcome {
  std::size_t written = 0;
  int error = 0;
};
WriteOutcome WriteOnce(int fd, std::string_view bytes, DiskBudget& disk);

}  // namespace platform
