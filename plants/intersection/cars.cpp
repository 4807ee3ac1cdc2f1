/*
 * Moves PLANT4's cars by one update, tells the trace of their stops and passes, and redraws them.
 * Each car is stepped, reported and drawn in turn. The collision test comes after all four, so it
 * judges positions of the same update and the accident box appears over a current picture.
 */
#include <string>

#include "platform/text/sjis.h"
#include "plants/frame/run_end.h"
#include "plants/intersection/crossing_model.h"
#include "plants/intersection/crossing_plant.h"

namespace plants {

namespace {

constexpr int kCarEnd = 90;  // visible while 0 < position < 90

// One position unit is 3 pixels: car 1 at 22 covers y 136 to 166.
void CarBox(platform::Machine& m, const CarRule& rule, int pos, int colour) {
  if (rule.north_south) {
    m.FillBox(rule.lane, 3 * pos + 70, rule.lane + 20, 3 * pos + 100, colour);
  } else {
    m.FillBox(3 * pos + 50, rule.lane, 3 * pos + 80, rule.lane + 20, colour);
  }
}

// "car N stop P" when a car comes to stand, "car N pass P" when it drives
// out of its stop zone into the crossing.
void TellCarMove(Plant& p, platform::Machine& m, int car, const CarMove& move) {
  const CarRule& rule = CarRuleOf(car);
  int& stood = p.CarStood[static_cast<std::size_t>(car)];
  const std::string where = std::to_string(car) + " " + std::to_string(move.after);
  if (move.after == move.before) {
    // The flag keeps a waiting car from being told again at each update; any move clears it.
    if (stood == 0) m.PlantEvent("car " + where + " stop");
    stood = 1;
    return;
  }
  stood = 0;
  // The first position beyond the zone depends on direction: a rising car leaves at stop_end, a
  // falling one just below stop_first.
  const int zone_exit = rule.step > 0 ? rule.stop_end : rule.stop_first - 1;
  if (move.after == zone_exit) m.PlantEvent("car " + where + " pass");
}

}  // namespace

void DrawCar(platform::Machine& m, int car, int now, int before) {
  const CarRule& rule = CarRuleOf(car);
  // Colour 7 is the plant area's background, so this wipes the old box before the new one is
  // drawn.
  if (before >= 0 && before <= kCarEnd) CarBox(m, rule, before, 7);
  if (now > 0 && now < kCarEnd) CarBox(m, rule, now, 1);
}

void UpdateCars(Plant& p, platform::Machine& m) {
  static const std::string kCollision = sjis::Sjis(u8"　　  　　！！　事故発生　！！　");
  for (int car = 1; car <= 4; ++car) {
    const CarMove move = StepCar(p, car);
    TellCarMove(p, m, car, move);
    DrawCar(m, car, move.after, move.before);
  }
  if (CarsCollide(p)) {
    std::string event = "collision";
    for (int car = 1; car <= 4; ++car) event += " " + std::to_string(p.CarPos[static_cast<std::size_t>(car)]);
    m.PlantEvent(event);
    Accident(m, kCollision);
  }
}

}  // namespace plants
