#include "plants/frame/plant_screen.h"

#include <string>

#include "platform/text/sjis.h"
#include "plants/frame/cut_text.h"
#include "plants/frame/plant_profile.h"

namespace plants {

void MarkStepRow(platform::Machine& m, int r, int colour) {
  m.FillBox(440, 16 * r, 632, 16 * r + 16, colour);
}

void DrawFrameScreen(const Plant& p, platform::Machine& m) {
  m.TextWindow(1, 25);
  m.ClearScreen();
  m.FillBox(0, 0, 640, 400, 0);
  m.FillBox(8, 16, 400, 384, 7);
  m.FillBox(8, 0, 400, 16, 2);
  const PlantProfile& profile = ProfileOf(p.Number);
  m.PrintAt(1, profile.title_col, 0, profile.title);
}

void ShowPlantListing(const Plant& p, platform::Machine& m) {
  static const std::string kHeading = sjis::Sjis(u8"ﾌﾟﾛｸﾞﾗﾑ     ");
  m.FillBox(408, 16, 632, 368, 7);
  // Texts from the file are cut at the end of their row: a longer one
  // would wrap into the next row or scroll the screen away from the picture.
  m.PrintAt(1, 53, 7, CutBytes(kHeading + p.ProgramName, 28));
  for (int i = 1; i <= 20; ++i) {
    std::string number = " " + std::to_string(i);
    number.resize(3, ' ');
    m.PrintAt(i + 2, 52, 0, number + ":" + CutBytes(p.Steps[i], 24));
  }
}

void ShowPlantStartMessage(platform::Machine& m) {
  static const std::string kStart = sjis::Sjis(u8"プログラムスタート ");
  MarkStepRow(m, 1, 7);
  MarkStepRow(m, 1, 6);
  m.PrintAt(2, 56, 0, kStart);
  m.WaitSeconds(1);
  m.PrintAt(2, 56, 0, std::string(22, ' '));
  MarkStepRow(m, 1, 7);
}

}  // namespace plants
