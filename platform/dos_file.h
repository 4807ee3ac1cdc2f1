#pragma once
// The open file behind DosFile, and the low-level writes that honour the
// disk budget and turn host errors into DOS codes.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "platform/machine_core.h"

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
// Opens a file to write (`flags`: O_APPEND or O_TRUNC; created when missing)
// without following a link; a link, FIFO or device in the way is
// DosError{70}. Returns the descriptor.
int OpenWritable(const std::filesystem::path& path, int flags);
// Writes all bytes to fd; throws DosError (61 when the disk or its budget is full).
void WriteAll(int fd, std::string_view bytes, DiskBudget& disk);

}  // namespace platform
