/*
 * Leads refusals, accidents and finished programs to one exit, the start of the trainer. Refuse
 * and Accident go through the message box, which waits for a key, while EndSimulatorRun writes
 * into the listing and goes on after a second. StartProgram leaves by an exception, so nothing
 * placed after these calls would run.
 */
#include "plants/frame/run_end.h"

#include <algorithm>
#include <string>

#include "platform/text/sjis.h"
#include "platform/machine/io_ports.h"
#include "plants/frame/cut_text.h"
#include "plants/frame/plant_screen.h"

namespace plants {

void ShowMessageBox(platform::Machine& m, std::string_view sjis_message) {
  static const std::string kPressKey = sjis::Sjis(u8"        何かキーを押してください。      ");
  m.FillBox(152, 192, 488, 256, 4);
  for (int row = 13; row <= 16; ++row) m.PrintAt(row, 20, 7, std::string(42, ' '));
  // Forty bytes from column 21 end at column 60, inside the 42-column box.
  m.PrintAt(14, 21, 6, CutBytes(sjis_message, 40));
  m.PrintAt(15, 21, 7, kPressKey);
  while (m.InkeyIdle().empty()) {
  }
  ReturnToTrainer(m);
}

void Refuse(platform::Machine& m, const std::string& what, std::string_view sjis_message) {
  m.PlantEvent("refused " + what);
  ShowMessageBox(m, sjis_message);
}

void Accident(platform::Machine& m, std::string_view sjis_message) {
  for (int hz = 5000; hz >= 200; hz -= 200) m.Tone(hz, 1);
  ShowMessageBox(m, sjis_message);
}

void EndSimulatorRun(Plant& p, platform::Machine& m) {
  static const std::string kEnd = sjis::Sjis(u8"プログラム終了        ");
  // A target beyond the program (or below it) has no row of its own: the
  // end is shown on the row after step 20.
  const int shown = p.CurrentStep < 0 ? 21 : std::min(p.CurrentStep, 21);
  // Step n is listed on text row n + 2: step 3 prints on row 5, while 25 becomes 21 and prints on
  // row 23.
  MarkStepRow(m, shown + 1, 6);
  m.PrintAt(shown + 2, 56, 0, kEnd);
  m.WaitSeconds(1);
  m.Out(platform::kPortOutputs, 0);
  ReturnToTrainer(m);
}

void ReturnToTrainer(platform::Machine& m) {
  static const std::string kBack = sjis::Sjis(u8"初期画面に戻ります。しばらくお待ち下さい。");
  m.ClearScreen();
  m.PrintAt(14, 21, 7, kBack);
  m.StartProgram("rikoro");
}

}  // namespace plants
