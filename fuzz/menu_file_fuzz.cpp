// The menu and help file RIKORO.DAT: any bytes, sections without their
// terminator, lines of any length, sections of any number of items. The
// first byte chooses a section; a menu section is read straight and then
// shown as its choice menu (chosen from, or cancelled), a help section is
// shown as its help page.
#include <cstdint>
#include <string>

#include "platform/text/sjis.h"
#include "fuzz/fuzz_desk.h"
#include "platform/machine/control.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/machine_core.h"
#include "trainer/edit/choice_menu.h"
#include "trainer/edit/menu_section.h"
#include "trainer/help/help_viewer.h"
#include "trainer/shell/trainer.h"

namespace {

const char* const kMenuTags[] = {"F01", "F02", "F03", "F04", "F05A", "F05B", "F08", "F16", "F17", "F19"};
constexpr std::size_t kMenus = sizeof kMenuTags / sizeof kMenuTags[0];
constexpr std::size_t kStepLists = 6;  // the first six store a step; the others are numbered lists

// The commands whose help pages HELP shows ("" for the main screen's page).
const char8_t* const kHelpCommands[] = {u8"", u8"出力選択", u8"時間選択", u8"ｶｳﾝﾀ選択", u8"飛べ選択", u8"マイ命令選択", u8"入力選択"};
constexpr std::size_t kPages = sizeof kHelpCommands / sizeof kHelpCommands[0];

void CheckSection(const MenuList& list) {
  if (list.Items < 0 || list.Items > kMenuMaxItems) fuzz::Fail("a section of more items than the screen holds");
  if (list.Entries[static_cast<std::size_t>(list.Items) + 1] != "/") fuzz::Fail("a section without its terminator");
  for (int k = 1; k <= list.Items; ++k) {
    if (list.Entries[static_cast<std::size_t>(k)].find('\n') != std::string::npos) fuzz::Fail("an item holds a line end");
  }
}

void ShowMenu(platform::Machine& m, std::size_t n) {
  CheckSection(ReadMenuSection(m, kMenuTags[n]));
  Trainer t;
  t.CurrentLine = 1;
  // A step list takes the first item of each stage; one with nothing to
  // choose refuses it and is cancelled. A numbered list is cancelled at once.
  const bool step_list = n < kStepLists;
  for (const char* key : {"\r", "\r", "\x1b", "\x1b"}) {
    if (step_list || key[0] == '\x1b') platform::PushKey(m.Core().keys, key);
  }
  const int bar = ChoiceMenu(t, m, kMenuTags[n], 7);
  if (bar != 100 && (bar < 2 || bar > kMenuMaxItems + 1)) fuzz::Fail("the menu ended on no item");
}

void ShowHelpPage(platform::Machine& m, std::size_t n) {
  Trainer t;
  t.LastCommand = sjis::Sjis(std::u8string_view(kHelpCommands[n]));
  platform::PushKey(m.Core().keys, "\r");
  try {
    HelpViewer(t, m);
    fuzz::Fail("the help viewer did not go back to the main screen");
  } catch (const platform::Restart&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fuzz::PutFile("RIKORO.DAT", fuzz::Bytes(data + 1, size - 1));
  const std::size_t n = data[0] % (kMenus + kPages);
  try {
    platform::Machine& m = fuzz::Desk();
    m.FlushKeys();
    if (n < kMenus) {
      ShowMenu(m, n);
    } else {
      ShowHelpPage(m, n - kMenus);
    }
  } catch (const platform::DosError& e) {
    // The file ends before the tag or the terminator.
    if (e.code != platform::dos_error::kInputPastEnd) fuzz::Fail("the menu file failed otherwise than by its end");
  } catch (const platform::EndProgramRequest&) {
    fuzz::DropDesk();
  }
  return 0;
}
