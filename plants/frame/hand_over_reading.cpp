/*
 * Loads the handed-over program into the Plant, or reports on a cleared screen that it cannot be
 * read.
 */
#include "plants/frame/hand_over_reading.h"

#include "common/program_files.h"
#include "platform/text/sjis.h"
#include "plants/frame/run_end.h"

namespace plants {

void ReadPlantHandOver(Plant& p, platform::Machine& m) {
  HandOver h;
  try {
    h = ReadHandOver(m, kHandOverFile);
  } catch (const platform::DosError&) {
    static const std::string kNoProgram = sjis::Sjis(u8"　 RIKORO$$ からプログラムを読めません。");
    m.TextWindow(1, 25);
    m.ClearScreen();
    m.FillBox(0, 0, 640, 400, 0);
    ShowMessageBox(m, kNoProgram);
  }
  for (int i = 1; i <= 20; ++i) p.Steps[i] = h.Steps[i];
  // The entries on either side of the program are emptied, so a jump to step 0 finds no text and
  // ends the run.
  p.Steps[0].clear();
  p.Steps[21].clear();
  p.ProgramName = h.ProgramName;
  p.LoopSpeed = h.LoopSpeed;
}

}  // namespace plants
