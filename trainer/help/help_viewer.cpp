// HELP: a page of rikoro.dat for the command in use, then back to the main
// screen through the restart point, abandoning whatever dialog was open.
#include "trainer/help/help_viewer.h"

#include "platform/text/sjis.h"
#include "platform/machine/control.h"
#include "trainer/edit/menu_section.h"
#include "trainer/shell/screen_helpers.h"

std::string HelpTag(const Trainer& t) {
  static const std::string output = sjis::Sjis("出力選択");
  static const std::string time = sjis::Sjis("時間選択");
  static const std::string counter = sjis::Sjis("ｶｳﾝﾀ選択");
  static const std::string jump = sjis::Sjis("飛べ選択");
  static const std::string my_command = sjis::Sjis("マイ命令選択");
  static const std::string input = sjis::Sjis("入力選択");
  const std::string& name = t.LastCommand.empty() ? t.HelpCommand : t.LastCommand;
  if (name == output) return "<f1>";
  if (name == time) return "<f2>";
  if (name == counter) return "<f3>";
  if (name == jump) return "<f4>";
  if (name == my_command) return "<f11>";
  if (name == input) return t.InputDevice == InputUnit::kDigital ? "<f5b>" : "<f5a>";
  return "<f0>";
}

namespace {
constexpr int kPageRows = 22;
}  // namespace

void HelpViewer(Trainer& t, platform::Machine& m) {
  static const std::string prompt = sjis::Sjis("読み終わったら、何かキーを押して下さい");
  KeyTrapsOff(m, 1, 14);
  m.ArmTrap(platform::trap::kHelp, false);
  const std::string tag = HelpTag(t);
  {
    platform::DosFile file = m.OpenInput("rikoro.dat", kMenuFileLimit);
    while (ReadMenuLine(file) != tag) {
    }
    m.Bell();
    m.TextWindow(1, 24);
    m.ClearText();
    m.FillBox(0, 0, 640, 383, 0);
    m.Box(0, 0, 639, 16, 3);
    m.Color(7);
    // The page scrolls in rows 1 to 22, above the prompt on row 23: no line
    // is ever hidden under it. Each line end comes before the next line, so
    // a page of 22 lines fills them without scrolling and a longer one
    // scrolls until its last line stands on row 22.
    m.TextWindow(1, kPageRows);
    bool first = true;
    while (!file.Eof()) {
      const std::string line = file.ReadLine();
      if (line.find('/') != std::string::npos) break;
      if (!first) m.PrintLine();
      m.Print(line);
      first = false;
    }
  }
  m.TextWindow(1, 24);
  m.PrintAt(kPageRows + 1, 2, 3, prompt);
  while (m.InkeyIdle().empty()) {
  }
  m.ArmTrap(platform::trap::kHelp, true);
  m.Tone(500, 1);
  throw platform::Restart{};
}
