/*
 * Puts the people of PLANT2 on the screen. StepPeople moves them in the model and returns a list
 * of drawings and an event; the drawings are carried out here before a head strike is announced,
 * while a restart leaves by exception with nothing drawn.
 */
#include <array>
#include <string>

#include "platform/text/sjis.h"
#include "plants/door/door_model.h"
#include "plants/door/door_plant.h"
#include "plants/frame/run_end.h"

namespace plants {

namespace {

// The NEC box pieces (lead byte 86h) are two columns wide, like "■" and
// "▼", so every row of the figure is 6 columns.
constexpr const char* kTopBar = "\x86\xB1\x86\xED\x86\xB5";  // ┏╋┓
constexpr const char* kSide = "\x86\xA5";                     // ┃
constexpr const char* kFoot = "\x86\xB9";                     // ┗

// k must be 0..4, as it indexes the array unchecked; entry 0 only fills the place, since people
// count from 1. A face is three single-byte characters, which makes " (" + face + ")" 6 columns.
const std::string& Face(int k) {
  static const std::array<std::string, 5> kFaces = {
      "", sjis::Sjis(u8"^｡^"), sjis::Sjis(u8"･｡･"), sjis::Sjis(u8"ﾟ_ﾟ"), sjis::Sjis(u8";_;")};
  return kFaces[static_cast<std::size_t>(k)];
}

}  // namespace

void DrawPerson(platform::Machine& m, int k, int c, int o) {
  static const std::string kBlank(6, ' ');
  static const std::string kChest = std::string(kSide) + sjis::Sjis(u8"■") + kSide;
  static const std::string kBelly = std::string(kSide) + sjis::Sjis(u8"▼") + kSide;
  static const std::string kLegs = std::string(" ") + kSide + kSide + " ";
  static const std::string kFeet = std::string(" ") + kFoot + kFoot + " ";
  // Blank first, draw second, because the two places overlap: going from column 4 to 5 clears 4..9
  // and then fills 5..10. The other order would wipe most of the new figure.
  for (int row = 12; row <= 19; ++row) m.PrintAt(row, o, 5, kBlank);
  m.PrintAt(12, c, 5, "  ,,, ");
  m.PrintAt(13, c, 5, " (" + Face(k) + ")");
  m.PrintAt(14, c, 5, kTopBar);
  m.PrintAt(15, c, 5, kChest);
  m.PrintAt(16, c, 5, kBelly);
  m.PrintAt(17, c, 5, kLegs);
  m.PrintAt(18, c, 5, kLegs);
  m.PrintAt(19, c, 5, kFeet);
}

void UpdatePeopleOnScreen(Plant& p, platform::Machine& m) {
  static const std::string kHeadStrike = sjis::Sjis(u8"　　　！！　ドアに頭を強打　！！　　　");
  static const std::string kBlank(6, ' ');
  const PeopleStep step = StepPeople(p);
  if (step.event == PeopleEvent::kRestart) {
    m.PlantEvent("restart");
    throw RestartRun{};
  }
  for (const PersonDraw& d : step.draws) {
    if (d.erase_column != 0) {
      m.PlantEvent("pass " + std::to_string(d.person));
      for (int row = 12; row <= 19; ++row) m.PrintAt(row, d.erase_column, 5, kBlank);
    }
    DrawPerson(m, d.person, d.column, d.old_column);
  }
  // Comes after the drawings, so the people moved before the strike already stand at their new
  // columns when the accident is shown.
  if (step.event == PeopleEvent::kHeadStrike) {
    m.PlantEvent("strike " + std::to_string(step.struck) + " " + std::to_string(p.DoorPos));
    Accident(m, kHeadStrike);
  }
}

}  // namespace plants
