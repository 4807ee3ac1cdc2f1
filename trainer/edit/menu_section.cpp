/*
 * Finds a tag by reading RIKORO.DAT line by line from the top, then collects the items below it
 * until the terminator.
 */
#include "trainer/edit/menu_section.h"

std::string ReadMenuLine(platform::DosFile& file) {
  try {
    return file.ReadLine();
  } catch (const platform::DosError& e) {
    // The end comes early: the message names this file, not the label file.
    if (e.code == platform::dos_error::kInputPastEnd) throw platform::DosError{e.code, kMenuFile};
    throw;
  }
}

MenuList ReadMenuSection(platform::Machine& m, std::string_view tag) {
  MenuList list;
  platform::DosFile file = m.OpenInput(kMenuFile, kMenuFileLimit);
  while (ReadMenuLine(file) != tag) {
  }
  for (;;) {
    std::string line = ReadMenuLine(file);
    const bool end = line == "/";
    // Items past the limit are read and dropped, but the terminator is still stored: after 30
    // items it goes to entry 23.
    if (end || list.Items < kMenuMaxItems) {
      const int k = end ? list.Items + 1 : ++list.Items;
      list.Entries[static_cast<std::size_t>(k)] = std::move(line);
    }
    if (end) break;
  }
  return list;
}
