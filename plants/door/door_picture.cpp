/*
 * Draws the fixed picture of the sensor door and puts the door, and PLANT2's people, back to their
 * starting state. The captions are converted to Shift-JIS on the first call and kept. Fields and
 * picture are reset together, so that the next update starts from what the screen shows.
 */
#include <string>

#include "platform/text/sjis.h"
#include "plants/door/door_model.h"
#include "plants/door/door_plant.h"

namespace plants {

void DrawDoorPlant(Plant& p, platform::Machine& m) {
  static const std::string kCondition1 = sjis::Sjis(u8" 条件【・人がのると、入力がＯＮになり、");
  static const std::string kCondition2 = sjis::Sjis(u8"       ・出力 １ ON  にしておくと､ドアが開き続け");
  static const std::string kCondition3 = sjis::Sjis(u8"       ・出力 １ OFF にすると､ドアが閉まる。   】");
  static const std::string kHowShift = sjis::Sjis(u8" 「ＳＨＩＦＴ」キーを押すと入力がＯＮになります。");
  static const std::string kHowPeople = sjis::Sjis(u8"  人が自動ドアの前に立つと入力がＯＮになります。");

  m.FillBox(8, 368, 400, 384, 2);
  m.PrintAt(3, 2, 0, kCondition1);
  m.PrintAt(4, 2, 0, kCondition2);
  m.PrintAt(5, 2, 0, kCondition3);
  m.PrintAt(24, 2, 0, p.Number == 1 ? kHowShift : kHowPeople);

  // The door opening in the wall, the mat, the foot of the wall.
  m.Line(200, 280, 200, 130, 0);
  m.Line(200, 130, 250, 155, 0);
  m.Line(250, 155, 250, 305, 0);
  m.Line(200, 280, 150, 305, 0);
  m.Line(250, 305, 200, 330, 0);
  m.Line(200, 330, 150, 305, 0);
  m.Line(175, 267.5, 325, 342.5, 0);
  // The fill needs a closed outline: the wall-foot line just drawn passes through (200, 280) and
  // (250, 305) and so forms the mat's fourth side.
  m.Paint(200, 300, 1, 0);

  if (p.Number == 2) {
    ResetPeople(p);
    DrawPerson(m, 1, 4, 4);
  }
  if (p.DoorPos != 0) m.PlantEvent("door 0");  // drawn closed again at a restart
  p.DoorPos = 0;
  DrawDoor(m, 0, 1);
}

}  // namespace plants
