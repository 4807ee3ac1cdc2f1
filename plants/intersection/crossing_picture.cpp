/*
 * Draws the intersection: the legend, the road edges and four signal heads whose lamps follow
 * outputs 1..6. The full picture is drawn at the start of a run, while DrawSignalHeads can be
 * called alone, since each head clears its own background first. Both heads of a road read the
 * same three outputs, so they always agree.
 */
#include <string>

#include "platform/text/sjis.h"
#include "plants/intersection/crossing_model.h"
#include "plants/intersection/crossing_plant.h"

namespace plants {

namespace {

// Only a state of exactly 1 lights a lamp; otherwise it takes the background colour 7.
int LampColour(const Plant& p, int output, int lit) { return p.OutputState[static_cast<std::size_t>(output)] == 1 ? lit : 7; }

// Lamps side by side: green, yellow, red of outputs 1..3.
void NorthSouthHead(const Plant& p, platform::Machine& m, int x, int y) {
  m.FillBox(x, y, x + 30, y + 10, 7);
  m.Box(x, y, x + 30, y + 10, 0);
  const int lit[3] = {3, 6, 4};
  // The outlines must be closed before Paint fills up to border colour 0, or the colour would
  // spread through the head.
  for (int i = 0; i < 3; ++i) m.Circle(x + 5 + 10 * i, y + 5, 3, 0);
  for (int i = 0; i < 3; ++i) m.Paint(x + 5 + 10 * i, y + 5, LampColour(p, 1 + i, lit[i]), 0);
}

// Lamps one above the other: outputs 4..6.
void EastWestHead(const Plant& p, platform::Machine& m, int x, int y) {
  // Here x is the right edge, so the head reaches 10 pixels to the left: with x 140 its lamps are
  // centred on 135.
  m.FillBox(x, y, x - 10, y + 30, 7);
  m.Box(x, y, x - 10, y + 30, 0);
  const int lit[3] = {3, 6, 4};
  for (int i = 0; i < 3; ++i) m.Circle(x - 5, y + 5 + 10 * i, 3, 0);
  for (int i = 0; i < 3; ++i) m.Paint(x - 5, y + 5 + 10 * i, LampColour(p, 4 + i, lit[i]), 0);
}

}  // namespace

void DrawSignalHeads(const Plant& p, platform::Machine& m) {
  // Green, yellow, red of each road, as the heads show them.
  std::string lamps = "signals ";
  // The blank before output 4 parts the two roads: with only output 3 on, the event reads "signals
  // 001 000".
  for (int n = 1; n <= 6; ++n) lamps += (n == 4 ? " " : "") + std::to_string(p.OutputState[static_cast<std::size_t>(n)]);
  m.PlantEvent(lamps);
  NorthSouthHead(p, m, 140, 280);
  NorthSouthHead(p, m, 230, 150);
  EastWestHead(p, m, 140, 160);
  EastWestHead(p, m, 270, 250);
}

void DrawCrossingPlant(Plant& p, platform::Machine& m) {
  static const std::string kCondition = sjis::Sjis(u8" 条件【下図のように出力が対応しています。】");
  static const std::string kNs1 = sjis::Sjis(u8" 南北  青→出力１");
  static const std::string kNs2 = sjis::Sjis(u8"(上下) 黄→出力２");
  static const std::string kNs3 = sjis::Sjis(u8"       赤→出力３");
  static const std::string kEw1 = sjis::Sjis(u8" 東西  青→出力４");
  static const std::string kEw2 = sjis::Sjis(u8"(左右) 黄→出力５");
  static const std::string kEw3 = sjis::Sjis(u8"　   　赤→出力６");
  m.PrintAt(3, 4, 0, kCondition);
  m.PrintAt(5, 33, 0, kNs1);
  m.PrintAt(6, 33, 0, kNs2);
  m.PrintAt(7, 33, 0, kNs3);
  m.PrintAt(21, 2, 0, kEw1);
  m.PrintAt(22, 2, 0, kEw2);
  m.PrintAt(23, 2, 0, kEw3);

  // Road edges; the crossing itself has none.
  m.Line(50, 180, 160, 180, 0);
  m.Line(240, 180, 350, 180, 0);
  m.Line(50, 260, 160, 260, 0);
  m.Line(240, 260, 350, 260, 0);
  m.Line(160, 70, 160, 180, 0);
  m.Line(160, 260, 160, 370, 0);
  m.Line(240, 70, 240, 180, 0);
  m.Line(240, 260, 240, 370, 0);

  DrawSignalHeads(p, m);
  // This only sets positions; 0 and 90 lie outside the drawn range, so no car shows until the
  // updates move them.
  if (p.Number == 4) PlaceCars(p);
}

}  // namespace plants
