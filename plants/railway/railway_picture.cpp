/*
 * Paints the crossing piece by piece on the machine's screen. DrawRailwayPlant resets the model
 * and draws the standing scene; after that a moving thing is erased at its old place in white
 * (colour 7) and drawn at the new one, so callers must pass the position that was drawn last. The
 * train stays between the rails and the arms stay clear of them, but the car runs over the track,
 * which therefore has to be mended behind it.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>

#include "platform/text/sjis.h"
#include "plants/railway/railway_model.h"
#include "plants/railway/railway_plant.h"

namespace plants {

namespace {

constexpr int kRailTop = 196;
constexpr int kRailBottom = 224;
constexpr int kTrainTop = 202;
constexpr int kTrainBottom = 218;
constexpr int kRoadTop = 100;
constexpr int kRoadBottom = 330;
constexpr int kCarLeft = 190;
constexpr int kCarRight = 210;
constexpr double kArm = 34;

// Rails and sleeper ends from x1 to x2; the sleepers stop short of the train.
void DrawTrack(platform::Machine& m, int x1, int x2) {
  m.Line(x1, kRailTop, x2, kRailTop, 0);
  m.Line(x1, kRailBottom, x2, kRailBottom, 0);
  for (int x = 12; x <= 396; x += 12) {
    if (x < x1 || x > x2) continue;
    m.Line(x, kRailTop + 1, x, kTrainTop - 2, 0);
    m.Line(x, kTrainBottom + 2, x, kRailBottom - 1, 0);
  }
}

// The end of an arm turned from straight up (position 0) to across the road
// (kBarrierDown): the upper arm turns right about (182,186), the lower one
// left about (218,234).
struct Arm {
  double px, py, ex, ey;
};
Arm ArmAt(bool upper, int pos) {
  // Position 20 gives 45 degrees, which puts the upper arm's end at about (206,162); position 40
  // puts it at (216,186), level with its pivot.
  const double a = std::numbers::pi / 2 * pos / kBarrierDown;
  if (upper) return {182, 186, 182 + kArm * std::sin(a), 186 - kArm * std::cos(a)};
  return {218, 234, 218 - kArm * std::sin(a), 234 + kArm * std::cos(a)};
}

// Two pixels thick; drawn yellow and black in quarters, or erased in white.
void ArmLine(platform::Machine& m, const Arm& arm, bool erase) {
  auto at = [&](double t, double& x, double& y) {
    x = arm.px + (arm.ex - arm.px) * t;
    y = arm.py + (arm.ey - arm.py) * t;
  };
  for (int q = 0; q < 4; ++q) {
    double x1, y1, x2, y2;
    at(q / 4.0, x1, y1);
    at((q + 1) / 4.0, x2, y2);
    const int colour = erase ? 7 : (q % 2 == 0 ? 0 : 6);
    m.Line(x1, y1, x2, y2, colour);
    m.Line(x1 + 1, y1, x2 + 1, y2, colour);
  }
}

// A body with windows, cut to the track's ends.
void TrainBox(platform::Machine& m, int x, int colour) {
  auto box = [&](int x1, int y1, int x2, int y2, int c) {
    // A train at x -88 would span -88..7; clipping turns that into 8..7, so nothing is drawn.
    x1 = std::max(x1, kTrackLeft);
    x2 = std::min(x2, kTrackRight);
    if (x1 <= x2) m.FillBox(x1, y1, x2, y2, c);
  };
  box(x, kTrainTop, x + kTrainLength - 1, kTrainBottom, colour);
  // Erasing stops here, since the windows are already in the erasing colour.
  if (colour == 7) return;
  for (int k = 0; k < 6; ++k) box(x + 6 + 15 * k, kTrainTop + 3, x + 14 + 15 * k, kTrainTop + 8, 7);
}

// The car's position runs from 0 to past 384, but it is shown only while it fits whole on the
// drawn road, with its top from 100 to 306.
bool CarVisible(int top) { return top >= kRoadTop && top + kRoadCarLength <= kRoadBottom; }

void Lamp(platform::Machine& m, int x, int y, bool lit) {
  m.Circle(x, y, 5, 0);
  m.Paint(x, y, lit ? 4 : 7, 0);
}

}  // namespace

void DrawWarning(const Plant& p, platform::Machine& m) {
  static const std::string kBell = sjis::Sjis(u8"ｶﾝｶﾝ");
  const int left = p.OutputState[1], right = p.OutputState[2], bell = p.OutputState[3];
  m.PlantEvent("warning " + std::to_string(left) + " " + std::to_string(right) + " " + std::to_string(bell));
  Lamp(m, 152, 124, left == 1);
  Lamp(m, 168, 124, right == 1);
  Lamp(m, 232, 244, left == 1);
  Lamp(m, 248, 244, right == 1);
  // Four spaces cover the four half-width characters of the bell text, so switching it off leaves
  // no remains.
  m.PrintAt(10, 15, bell == 1 ? 4 : 7, bell == 1 ? kBell : std::string(4, ' '));
}

void DrawBarrier(platform::Machine& m, int now, int before) {
  // A negative position means no arms are on the screen yet.
  if (before >= 0) {
    ArmLine(m, ArmAt(true, before), true);
    ArmLine(m, ArmAt(false, before), true);
  }
  ArmLine(m, ArmAt(true, now), false);
  ArmLine(m, ArmAt(false, now), false);
  // The pivot blocks come last because erasing an arm cuts into them.
  m.FillBox(179, 183, 185, 189, 0);
  m.FillBox(215, 231, 221, 237, 0);
}

void DrawTrain(const Plant& p, platform::Machine& m, int before) {
  TrainBox(m, before, 7);
  // Once the train has gone its direction is 0, so its last pixels are erased and nothing takes
  // their place.
  if (p.TrainDir != 0) TrainBox(m, p.TrainX, 1);
}

void DrawRoadCar(platform::Machine& m, int now, int before) {
  if (CarVisible(before)) {
    m.FillBox(kCarLeft, before, kCarRight, before + kRoadCarLength, 7);
    // The white box wipes the rails when it reaches rows 196 to 224, that is for a top from 172 to
    // 224. They are restored before the car is drawn, so that the car lies over them.
    if (before + kRoadCarLength >= kRailTop && before <= kRailBottom) DrawTrack(m, kRoadLeft, kRoadRight);
  }
  if (CarVisible(now)) m.FillBox(kCarLeft, now, kCarRight, now + kRoadCarLength, 1);
}

void ShowDetector(const Plant& p, platform::Machine& m) {
  const int colour = p.MatInput == 1 ? 6 : 5;
  m.FillBox(kDetectorLeft - 4, kRailBottom + 3, kDetectorLeft + 4, kRailBottom + 9, colour);
  m.FillBox(kDetectorRight - 4, kRailBottom + 3, kDetectorRight + 4, kRailBottom + 9, colour);
  // Both texts are three characters wide, so either one fully replaces the other.
  m.PrintAt(23, 32, p.MatInput == 1 ? 4 : 0, p.MatInput == 1 ? "ON " : "OFF");
}

void DrawRailwayPlant(Plant& p, platform::Machine& m) {
  static const std::string kCondition = sjis::Sjis(u8" 条件【下図のように出力が対応しています。】");
  static const std::string kLeft = sjis::Sjis(u8" 警報灯 左→出力１");
  static const std::string kRight = sjis::Sjis(u8"        右→出力２");
  static const std::string kBell = sjis::Sjis(u8" 警報音→出力３");
  static const std::string kDown = sjis::Sjis(u8" 遮断機下げる→出力４");
  static const std::string kUp = sjis::Sjis(u8"       上げる→出力５");
  static const std::string kDetector = sjis::Sjis(u8" 列車の検知→入力");
  // Comes first, because the barrier and the plates below are drawn from the state it sets.
  PlaceRailway(p);
  m.PrintAt(3, 4, 0, kCondition);
  m.PrintAt(5, 2, 0, kLeft);
  m.PrintAt(6, 2, 0, kRight);
  m.PrintAt(5, 30, 0, kBell);
  m.PrintAt(22, 2, 0, kDown);
  m.PrintAt(23, 2, 0, kUp);
  m.PrintAt(22, 30, 0, kDetector);

  DrawTrack(m, kTrackLeft, kTrackRight);
  m.Line(kRoadLeft, kRoadTop, kRoadLeft, kRailTop - 6, 0);
  m.Line(kRoadRight, kRoadTop, kRoadRight, kRailTop - 6, 0);
  m.Line(kRoadLeft, kRailBottom + 6, kRoadLeft, kRoadBottom, 0);
  m.Line(kRoadRight, kRailBottom + 6, kRoadRight, kRoadBottom, 0);

  // The posts, each with its crossing sign under the lamps.
  m.Line(160, 186, 160, 132, 0);
  m.Line(152, 134, 168, 146, 0);
  m.Line(152, 146, 168, 134, 0);
  m.Line(240, 300, 240, 252, 0);
  m.Line(232, 254, 248, 266, 0);
  m.Line(232, 266, 248, 254, 0);

  DrawBarrier(m, p.BarrierPos, -1);
  DrawWarning(p, m);
  ShowDetector(p, m);
}

}  // namespace plants
