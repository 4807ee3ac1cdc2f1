/*
 * Moves the door one unit, draws its panel and sounds its tone. UpdateDoor takes the new position
 * from the model and passes both positions to DrawDoor, which wipes the old edges before it draws
 * the new ones.
 */
#include <cmath>
#include <string>

#include "plants/door/door_model.h"
#include "plants/door/door_plant.h"

namespace plants {

namespace {

// The door slides along the slanted wall: s pixels down per pixel right.
const double kSlope = std::sin(2.62);

void PanelEdges(platform::Machine& m, int x, int colour) {
  const double s = kSlope * x;
  m.Line(x + 202, s + 133, x + 252, s + 158, colour);
  m.Line(x + 202, s + 279, x + 252, s + 304, colour);
  m.Line(x + 202, s + 133, x + 202, s + 279, colour);
  m.Line(x + 252, s + 158, x + 252, s + 304, colour);
}

bool OnTrack(int pos) { return pos >= 0 && pos <= kDoorOpen; }

}  // namespace

void DrawDoor(platform::Machine& m, int now, int before) {
  // An unmoved door costs no drawing and makes no sound, so a first drawing needs a differing
  // `before`.
  if (now == before) return;
  // The old edges go first; the fill below, bounded by colour 1, then covers any that lie inside
  // the new panel.
  if (OnTrack(before)) PanelEdges(m, before, 7);
  if (!OnTrack(now)) return;
  PanelEdges(m, now, 1);
  // From 10 pixels left of and above the end of the last edge.
  m.Paint(now + 242, static_cast<int>(std::lround(kSlope * now + 294)), 3, 1);
  // The pitch follows the position, 200 at 1 up to 9400 at 47; both end positions are silent.
  if (now > 0 && now < kDoorOpen) m.Tone(now * 200, 0.1);
}

void UpdateDoor(Plant& p, platform::Machine& m) {
  static const std::string kIdle(8, ' ');
  static const std::string kClosing = "<- Close";
  static const std::string kOpening = "Open -> ";
  const int before = p.DoorPos;
  p.DoorPos = NextDoorPos(before, p.OutputState[1]);
  if (p.DoorPos != before) m.PlantEvent("door " + std::to_string(p.DoorPos));
  DrawDoor(m, p.DoorPos, before);
  if (p.Number != 1) return;
  const std::string& label = p.DoorPos == before ? kIdle : (p.DoorPos < before ? kClosing : kOpening);
  m.PrintAt(15, 33, 1, label);
}

}  // namespace plants
