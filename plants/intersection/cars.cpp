#include <string>

#include "common/sjis.h"
#include "plants/frame/run_end.h"
#include "plants/intersection/crossing_model.h"
#include "plants/intersection/crossing_plant.h"

namespace plants {

namespace {

constexpr int kCarEnd = 90;  // visible while 0 < position < 90

void CarBox(platform::Machine& m, const CarRule& rule, int pos, int colour) {
  if (rule.north_south) {
    m.FillBox(rule.lane, 3 * pos + 70, rule.lane + 20, 3 * pos + 100, colour);
  } else {
    m.FillBox(3 * pos + 50, rule.lane, 3 * pos + 80, rule.lane + 20, colour);
  }
}

}  // namespace

void DrawCar(platform::Machine& m, int car, int now, int before) {
  const CarRule& rule = CarRuleOf(car);
  if (before >= 0 && before <= kCarEnd) CarBox(m, rule, before, 7);
  if (now > 0 && now < kCarEnd) CarBox(m, rule, now, 1);
}

void UpdateCars(Plant& p, platform::Machine& m) {
  static const std::string kCollision = sjis::Sjis(u8"　　  　　！！　事故発生　！！　");
  for (int car = 1; car <= 4; ++car) {
    const CarMove move = StepCar(p, car);
    DrawCar(m, car, move.after, move.before);
  }
  if (CarsCollide(p)) Accident(m, kCollision);
}

}  // namespace plants
