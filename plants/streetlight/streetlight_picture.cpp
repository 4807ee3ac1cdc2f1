/*
 * Paints the street scene once and then keeps it current, one light tick at a time.
 * DrawStreetLightPlant draws the fixed parts, sets the remembered state in Plant to markers such
 * as -1, and runs the three updates once. From then on lamps, sky and clouds are redrawn only when
 * they differ from that remembered state, while the voltage text is printed on every update.
 * UpdateLight sets LightRaw, so it has to run before SampleLight copies the reading out.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/text/sjis.h"
#include "plants/streetlight/streetlight_model.h"
#include "plants/streetlight/streetlight_plant.h"

namespace plants {

namespace {

constexpr int kSkyLeft = 16;
constexpr int kSkyRight = 392;
constexpr int kSkyTop = 120;
constexpr int kSkyBottom = 262;
constexpr int kStreetTop = 300;
constexpr int kStreetBottom = 340;
// Indexed by lamp number, which starts at 1; slot 0 only holds the place.
constexpr std::array<int, 3> kPostX{0, 100, 280};

int LampCount(const Plant& p) { return p.Number == 8 ? 2 : 1; }

// Cyan by day, magenta at dusk and dawn, blue at night.
int SkyColourOf(double level) { return level >= 3.0 ? 3 : level >= 1.0 ? 5 : 1; }

void LampHead(const Plant& p, platform::Machine& m, int k) {
  const int x = kPostX[static_cast<std::size_t>(k)];
  const bool lit = p.OutputState[static_cast<std::size_t>(k)] == 1;
  m.Circle(x + 22, 198, 7, 0);
  m.Paint(x + 22, 198, lit ? 6 : 7, 0);
  // The patch ends at y 318, just above the centre dashes at y 320, so switching a lamp leaves
  // them whole.
  m.FillBox(x - 8, kStreetTop + 2, x + 52, kStreetTop + 18, lit ? 6 : 7);
}

// Poles, arms and heads; the sensor sits on the first pole.
void DrawPosts(const Plant& p, platform::Machine& m) {
  for (int k = 1; k <= LampCount(p); ++k) {
    const int x = kPostX[static_cast<std::size_t>(k)];
    m.FillBox(x, 190, x + 1, kStreetTop - 2, 0);
    m.Line(x, 190, x + 22, 190, 0);
    LampHead(p, m, k);
  }
  m.FillBox(kPostX[1] - 7, 230, kPostX[1] - 2, 238, 0);
}

void CloudBox(platform::Machine& m, int x, int colour) {
  auto box = [&](int x1, int y1, int x2, int y2) {
    x1 = std::max(x1, kSkyLeft);
    x2 = std::min(x2, kSkyRight);
    // A box wholly outside the sky has its edges crossed after clamping: at x = 400, x1 is 400 and
    // x2 is 392, so nothing is drawn over the frame.
    if (x1 <= x2) m.FillBox(x1, y1, x2, y2, colour);
  };
  box(x, 136, x + 60, 152);
  box(x + 12, 128, x + 44, 136);
}

void ShowReading(const Plant& p, platform::Machine& m) {
  static const std::string kLabel = sjis::Sjis(u8"明るさ ");
  char volts[16];
  std::snprintf(volts, sizeof volts, "%4.2fV", static_cast<double>(CountVolts(p.LightRaw)));
  m.PrintAt(23, 4, 0, kLabel + volts);
}

}  // namespace

void DrawStreetLamps(Plant& p, platform::Machine& m) {
  for (int k = 1; k <= LampCount(p); ++k) {
    const int lit = p.OutputState[static_cast<std::size_t>(k)];
    int& shown = p.LampShown[static_cast<std::size_t>(k)];
    if (lit == shown) continue;
    m.PlantEvent("lamp " + std::to_string(k) + " " + std::to_string(lit));
    shown = lit;
    LampHead(p, m, k);
  }
}

void UpdateLight(Plant& p, platform::Machine& m) {
  ++p.LightTick;
  p.LightRaw = LightCounts(LightLevel(p, p.LightTick));
  // The small addend keeps a product just under a whole tenth from dropping one: 29.99995 gives
  // 30, not 29.
  const int tenths = static_cast<int>(std::floor(CountVolts(p.LightRaw) * 10 + 1e-4));
  if (tenths != p.LightTenths) {
    p.LightTenths = tenths;
    m.PlantEvent("light " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
  }
  const int sky = SkyColourOf(SkyLevel(p.LightTick));
  const int cloud = CloudLeft(p, p.LightTick);
  if (sky != p.SkyColour) {
    p.SkyColour = sky;
    m.FillBox(kSkyLeft, kSkyTop, kSkyRight, kSkyBottom, sky);
    // The sky fill reaches down to y 262 and wipes the poles and heads, so they are drawn again,
    // before the cloud.
    DrawPosts(p, m);
    if (cloud != kNoCloud) CloudBox(m, cloud, 7);
  } else if (cloud != p.CloudX) {
    // Clouds end at y 152, above the arms at y 190, so erasing one with the sky colour needs no
    // new posts.
    if (p.CloudX != kNoCloud) CloudBox(m, p.CloudX, sky);
    if (cloud != kNoCloud) CloudBox(m, cloud, 7);
  }
  p.CloudX = cloud;
  ShowReading(p, m);
}

void SampleLight(Plant& p, platform::Machine& /*m*/) { p.AdVolts = CountVolts(p.LightRaw); }

void DrawStreetLightPlant(Plant& p, platform::Machine& m) {
  static const std::string kCondition = sjis::Sjis(u8" 条件【下図のように出力が対応しています。】");
  static const std::string kOne = sjis::Sjis(u8" 街灯→出力１");
  static const std::string kTwo = sjis::Sjis(u8" 街灯１→出力１　街灯２→出力２");
  static const std::string kSensor = sjis::Sjis(u8" 明るさセンサ→A/D入力（明るいほど高い電圧）");
  p.LightTick = -1;
  p.LightTenths = -1;
  // No sky colour is -1, so the first update paints the whole sky and the posts.
  p.SkyColour = -1;
  p.CloudX = kNoCloud;
  p.LampShown = {-1, -1, -1};
  m.PrintAt(3, 4, 0, kCondition);
  m.PrintAt(5, 2, 0, p.Number == 8 ? kTwo : kOne);
  m.PrintAt(6, 2, 0, kSensor);
  // One pixel outside the sky, so that sky fills and clipped clouds never erase the frame.
  m.Box(kSkyLeft - 1, kSkyTop - 1, kSkyRight + 1, kSkyBottom + 1, 0);
  m.Line(8, kStreetTop, 400, kStreetTop, 0);
  m.Line(8, kStreetBottom, 400, kStreetBottom, 0);
  for (int x = 16; x < 392; x += 24) m.Line(x, (kStreetTop + kStreetBottom) / 2, x + 12, (kStreetTop + kStreetBottom) / 2, 0);
  UpdateLight(p, m);  // the day's first update: tick 0
  DrawStreetLamps(p, m);
  SampleLight(p, m);
}

}  // namespace plants
