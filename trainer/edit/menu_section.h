#pragma once
// A menu section of RIKORO.DAT: the lines between its tag line and the
// terminator line "/".
#include <array>
#include <string>
#include <string_view>

#include "platform/machine/machine.h"

// One list of the choice menu. Entry k holds the k-th item; the terminator
// "/" is kept in the entry after the last item.
struct MenuList {
  std::array<std::string, 26> Entries{};
  int Items = 0;
};

// Items beyond this are not read: item k stands on text row k + 2, and rows
// past 24 are the key row and beyond the screen.
inline constexpr int kMenuMaxItems = 22;

inline constexpr const char* kMenuFile = "RIKORO.DAT";
// The kit's own file is about 8 KB; a teacher's may grow, not to this.
inline constexpr std::size_t kMenuFileLimit = 4u << 20;

// One line of the menu file; its early end is DosError 62 naming the file.
std::string ReadMenuLine(platform::DosFile& file);

// Reads the section from the start of the file. A missing file throws
// DosError 53, a missing tag or terminator DosError 62 (the file ends first).
MenuList ReadMenuSection(platform::Machine& m, std::string_view tag);
