// The action of item n of "F19": the hand-over file, then PLANTn in the
// trainer's place, or the "still being prepared" box when it is absent.
#include <algorithm>
#include <functional>
#include <string>

#include "common/program_files.h"
#include "platform/text/sjis.h"
#include "trainer/launcher/launcher.h"
#include "trainer/shell/hand_over_fields.h"

namespace {

// The trainer goes on: a hand-over file left behind would make its next
// start look like a return from a simulator.
void RemoveHandOver(platform::Machine& m) {
  try {
    m.Kill(kHandOverFile);
  } catch (const platform::DosError&) {
  }
}

// The blue box of the launcher: two lines, then any key. `before_text`
// runs once the box is blank.
void ShowLauncherBox(platform::Machine& m, const std::string& first, const std::string& second,
                     const std::function<void()>& before_text = {}) {
  m.FillBox(152, 192, 488, 256, 1);
  m.TextWindow(1, 24);
  for (int row = 13; row <= 16; ++row) m.PrintAt(row, 20, 7, std::string(42, ' '));
  if (before_text) before_text();
  m.PrintAt(14, 21, 7, first);
  m.PrintAt(15, 21, 6, second);
  while (m.InkeyIdle().empty()) {
  }
}

void ShowNotYetBox(platform::Machine& m) {
  static const std::string kComing = sjis::Sjis(u8"    　    　開発中お楽しみに！          ");
  static const std::string kPressKey = sjis::Sjis(u8"  　　   何かキーを押して下さい。       ");
  ShowLauncherBox(m, kComing, kPressKey, [&] { RemoveHandOver(m); });
}

// Without the hand-over file no simulator can take the program: the
// current directory cannot be written (or a file is in the way).
void ShowNoHandOverBox(platform::Machine& m) {
  static const std::string kCannot = sjis::Sjis(u8"  ここには引き継ぎファイルを作れません！");
  static const std::string kWhatToDo = sjis::Sjis(u8"  書き込めるフォルダで起動し、キーを押す");
  ShowLauncherBox(m, kCannot, kWhatToDo);
}

}  // namespace

void LaunchSimulator(Trainer& t, platform::Machine& m, int plant) {
  t.LastCommand += std::to_string(plant);
  std::erase(t.LastCommand, ' ');
  try {
    WriteHandOver(m, HandOverOf(t));
  } catch (const platform::DosError&) {
    ShowNoHandOverBox(m);
    return;
  }
  m.Tone(2000, 1);
  const std::string name = "PLANT" + std::to_string(plant);
  if (!m.ProgramPresent(name)) {
    ShowNotYetBox(m);
    return;
  }
  try {
    m.StartProgram(name);
  } catch (const platform::DosError&) {
    // A simulator that is there but cannot start: the trainer's error
    // handling takes over, without a stale hand-over file.
    RemoveHandOver(m);
    throw;
  }
}
