#include "trainer/edit/menu_section.h"

MenuList ReadMenuSection(platform::Machine& m, std::string_view tag) {
  MenuList list;
  platform::DosFile file = m.OpenInput(kMenuFile);
  while (file.ReadLine() != tag) {
  }
  for (;;) {
    std::string line = file.ReadLine();
    const bool end = line == "/";
    if (end || list.Items < kMenuMaxItems) {
      const int k = end ? list.Items + 1 : ++list.Items;
      list.Entries[static_cast<std::size_t>(k)] = std::move(line);
    }
    if (end) break;
  }
  return list;
}
