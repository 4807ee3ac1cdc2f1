// The page's import button asks the kit whether a file's name is one of its
// program names: a file the kit could not list, load or put into a ZIP for
// a Windows PC is refused before it is stored.
#include <emscripten.h>

#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "common/program_files.h"
#include "platform/machine/dos_names.h"

namespace {

// DOS gives these names to its devices in every folder; Windows still
// cannot make a file of one.
bool IsDeviceName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  constexpr std::array<std::string_view, 4> kDevices{"CON", "PRN", "AUX", "NUL"};
  for (std::string_view d : kDevices)
    if (upper == d) return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
         upper[3] <= '9';
}

}  // namespace

// 1 when `utf8` is a program name of the kit: it has a Shift-JIS form that
// comes back to the same text, is a plain DOS name of 1..8 bytes without
// extension, no device and not the hand-over file.
extern "C" EMSCRIPTEN_KEEPALIVE int rk_program_name(const char* utf8) {
  const std::optional<std::string> sjis = platform::DosName(utf8);
  if (!sjis || !IsPlainProgramName(*sjis) || !platform::IsDosFileName(*sjis) || IsDeviceName(*sjis)) return 0;
  try {
    if (platform::HostName(*sjis) != utf8) return 0;
  } catch (const platform::DosError&) {
    return 0;
  }
  return platform::SameNameIgnoringCase(*sjis, kHandOverFile) ? 0 : 1;
}
