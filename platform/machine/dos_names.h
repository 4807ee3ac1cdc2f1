#pragma once
// DOS names onto host paths: the current directory is the machine's, "\"
// and "/" separate, names match without regard to ASCII case, Shift-JIS
// names are UTF-8 host names (half-width katakana as U+FF61..U+FF9F), a
// drive "X:" is the directory in RIKORO_DRIVE_X.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/machine_core.h"

namespace platform {

struct DosPath {
  char drive = 0;         // 'A'..'Z', 0 for the current drive
  bool rooted = false;    // starts at the root of its drive
  std::vector<std::string> parts;  // Shift-JIS; a trailing dot dropped ("RIKORO$$." is "RIKORO$$")
  bool ends_with_separator = false;
};

// Throws DosError{64} for a name DOS would refuse (empty, wild cards,
// control bytes, a broken double-byte character, a misplaced colon).
DosPath ParseDosPath(std::string_view dos);

// One name: Shift-JIS -> UTF-8 host name (DosError{64} when it has none),
// and back (nullopt when the host name is not valid UTF-8 or has no
// Shift-JIS form).
std::string HostName(std::string_view sjis);
std::optional<std::string> DosName(std::string_view utf8);
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The entry of `dir` that is `name` without regard to case (an exact match
// first); nullopt when there is none.
std::optional<std::string> FindEntry(const std::filesystem::path& dir, const std::string& name);

struct HostTarget {
  std::filesystem::path dir;  // an existing directory
  std::string leaf;           // host name of the last part ("" when the name ends with a separator)
  bool exists = false;        // the leaf is there (in whatever case)
  std::filesystem::path Path() const { return leaf.empty() ? dir : dir / leaf; }
};

// DosError{71} for an unmapped drive or a directory that does not exist.
HostTarget ResolveDos(const MachineCore& c, std::string_view dos);

// The 8.3 form DOS could hold: a base of 1..8 bytes, an extension of at
// most 3, no blank or character DOS refuses.
bool IsDosFileName(std::string_view sjis);
// DOS wild cards on the base and the extension separately ("*." = no
// extension); ASCII letters without regard to case.
bool DosPatternMatch(std::string_view pattern, std::string_view name);

// The current directory as a host path.
std::filesystem::path CurrentDir(const MachineCore& c);

}  // namespace platform
