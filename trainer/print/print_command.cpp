// SHIFT+F8: prints the program sheet once the paper is in.
#include "platform/text/sjis.h"
#include "trainer/print/print_command.h"
#include "trainer/print/print_sheet.h"
#include "trainer/shell/error_trap.h"

namespace {

// STOP and HELP wait while the sheet goes out: once started, it is sent to the end.
class SheetUnbroken {
 public:
  explicit SheetUnbroken(platform::Machine& m)
      : m_(m), stop_(m.TrapArmed(platform::trap::kStop)), help_(m.TrapArmed(platform::trap::kHelp)) {
    m_.ArmTrap(platform::trap::kStop, false);
    m_.ArmTrap(platform::trap::kHelp, false);
  }
  ~SheetUnbroken() {
    // A destructor must not throw: an end (a signal, the script's end) that
    // comes here stays due, and the next machine call ends the kit.
    try {
      m_.ArmTrap(platform::trap::kStop, stop_);
      m_.ArmTrap(platform::trap::kHelp, help_);
    } catch (const platform::EndProgramRequest&) {
    }
  }
  SheetUnbroken(const SheetUnbroken&) = delete;
  SheetUnbroken& operator=(const SheetUnbroken&) = delete;

 private:
  platform::Machine& m_;
  bool stop_;
  bool help_;
};

// A printer that could not print the sheet: the pupil must not wait at an
// empty printer believing the sheet is coming.
[[noreturn]] void RefuseFailedPrinter(platform::Machine& m) {
  static const std::string kFailed = sjis::Sjis(u8"  プリンタで印刷できません！");
  static const std::string kNotPrinted = sjis::Sjis(u8"  印刷できませんでした。何かキーを押す。");
  ShowDiskBox(m, kFailed, kNotPrinted);
  throw platform::Restart{};
}

}  // namespace

void PrintCommand(Trainer& t, platform::Machine& m) {
  static const std::string kLabel = sjis::Sjis(u8"＠印刷");
  static const std::string kPaperPrompt = sjis::Sjis(u8"用紙をセットしたらリターンキーを！");
  static const std::string kStarting = sjis::Sjis(u8"印刷を開始します");
  t.LastCommand = kLabel;
  m.Bell();
  m.TextWindow(23, 24);
  for (;;) {
    m.PrintAt(23, 25, 0, kPaperPrompt);
    std::string key;
    while (key.empty()) key = m.InkeyIdle();
    if (key[0] == platform::key::kEsc) {
      m.Tone(500, 1);
      return;
    }
    if (key[0] == platform::key::kReturn) break;
  }
  m.Tone(4000, 1);
  m.PrintAt(23, 25, 0, std::string(35, ' '));
  m.PrintAt(23, 32, 0, kStarting);
  bool failed = false;
  {
    const SheetUnbroken unbroken{m};
    SendSheet(t, m);
    try {
      m.PrinterEnd();
    } catch (const platform::DosError& e) {
      if (e.code != platform::dos_error::kDeviceFault) throw;
      failed = true;
    }
  }
  if (failed) RefuseFailedPrinter(m);
}
