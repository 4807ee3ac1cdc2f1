#include "trainer/shell/error_trap.h"

#include <optional>
#include <string>

#include "platform/text/sjis.h"
#include "trainer/shell/screen_helpers.h"

namespace {

// The exit status after the code-62 message: the trainer ends on an error.
constexpr int kFileEndStatus = 1;

// At most `columns` columns of a text, never half a double-byte character.
std::string LeftColumns(const std::string& text, std::size_t columns) {
  return std::string(sjis::CutAt(text, columns));
}

}  // namespace

void ShowDiskBox(platform::Machine& m, const std::string& problem, const std::string& what_to_do) {
  // No function key starts a command while the box waits; STOP and HELP stay.
  KeyTrapsOff(m, platform::trap::kF1, platform::trap::kF1 + 9);
  m.FillBox(152, 192, 488, 256, 4);
  m.TextWindow(1, 24);
  for (int row = 13; row <= 16; ++row) m.PrintAt(row, 20, 7, std::string(42, ' '));
  m.PrintAt(14, 21, 7, LeftColumns(problem, 40));
  m.PrintAt(15, 21, 6, LeftColumns(what_to_do, 40));
  m.WaitKey();
}

void EndAtFileEnd(Trainer&, platform::Machine& m, const std::string& file) {
  static const std::string kLabelMessage =
      sjis::Sjis(u8" RIKORO.LBL のなかみがありません。半角４文字以内で指定してください。");
  // The teacher is sent to the file that really ended early.
  static const std::string kEndedEarly = sjis::Sjis(u8" のなかみが途中で終わっています。入れなおしてください。");
  const std::string message = file.empty() ? kLabelMessage : " " + file + kEndedEarly;
  // Nothing may start over the message.
  KeyTrapsOff(m, 1, platform::trap::kLast);
  m.TextWindow(1, 25);
  m.ClearScreen();
  m.Color(7);
  m.PrintLine(message);
  // On the old machine the message stayed on the screen after the program
  // ended; here the window closes, so it waits for a key first.
  m.WaitKey();
  m.EndProgram(kFileEndStatus);
}

void HandleTrappedError(Trainer& t, platform::Machine& m, const platform::DosError& e) {
  static const std::string kMissing = sjis::Sjis(u8"  フロッピーディスクが入っていません！　");
  static const std::string kInsert = sjis::Sjis(u8"    ディスクを入れて、何かキーを押す。  ");
  switch (e.code) {
    case platform::dos_error::kInputPastEnd:
      EndAtFileEnd(t, m, e.file);
    case platform::dos_error::kDiskNotReady:
      ShowDiskBox(m, kMissing, kInsert);
      return;
    default:
      return;
  }
}

void RestartLoop(Trainer& t, platform::Machine& m, const std::function<void()>& pass) {
  // The handling runs inside the loop's own try, so STOP or HELP pressed
  // while the disk box waits leave through the loop like anywhere else.
  std::optional<platform::DosError> trapped;
  for (;;) {
    try {
      if (trapped) {
        const platform::DosError e = *trapped;
        trapped.reset();
        HandleTrappedError(t, m, e);
      }
      pass();
    } catch (const platform::Restart&) {
    } catch (const platform::DosError& e) {
      trapped = e;
    }
  }
}
