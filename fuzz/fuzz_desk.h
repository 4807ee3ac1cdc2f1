#pragma once
// What the fuzz targets share: one headless machine kept for the whole run
// (making one per input would cost more than the reading under test), its
// DOS current directory a fresh directory of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine/machine.h"

namespace fuzz {

// The machine, made on first use and made anew after it has ended its
// program (its key script runs out after a long virtual time).
platform::Machine& Desk();
// Forgets the machine, so that the next Desk() makes a fresh one.
void DropDesk();
// The host directory behind the machine's current directory.
const std::string& DeskDir();
// Writes a file of the current directory (plain host name), bytes as given.
void PutFile(const std::string& name, std::string_view bytes);

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A libFuzzer target must not throw; a finding is a crash.
[[noreturn]] void Fail(const std::string& what);

}  // namespace fuzz
