/*
 * Holds the cars' routes and moves them without touching the screen. PlaceCars sets the starting
 * positions in the Plant, StepCar then moves one car along its CarRule, and CarsCollide compares
 * the positions as they stand.
 */
#include "plants/intersection/crossing_model.h"

namespace plants {

namespace {

constexpr int kCollisionDistanceSquared = 400;

struct Centre {
  int x;
  int y;
};

// Must match the middle of the box CarBox draws: for car 1, x is lane 200 + 10 and y is 3 * pos +
// 70 + 15.
Centre CentreOf(const Plant& p, int car) {
  const int pos = p.CarPos[static_cast<std::size_t>(car)];
  switch (car) {
    case 1: return {210, 3 * pos + 85};
    case 2: return {185, 3 * pos + 85};
    case 3: return {3 * pos + 65, 210};
    default: return {3 * pos + 65, 235};
  }
}

}  // namespace

const CarRule& CarRuleOf(int car) {
  static const std::array<CarRule, 5> kRules = {{
      {},
      {true, 200, +1, 0, true, 150, 0, 22, 29, 3},
      {true, 175, -1, 90, false, 0, 170, 62, 69, 3},
      {false, 200, +1, 0, true, 190, 0, 22, 29, 6},
      {false, 225, -1, 90, false, 0, 120, 62, 69, 6},
  }};
  return kRules[static_cast<std::size_t>(car)];
}

void PlaceCars(Plant& p) {
  for (int car = 1; car <= 4; ++car) {
    p.CarPos[static_cast<std::size_t>(car)] = CarRuleOf(car).start;
    p.CarStood[static_cast<std::size_t>(car)] = 0;
  }
}

CarMove StepCar(Plant& p, int car) {
  const CarRule& rule = CarRuleOf(car);
  int& pos = p.CarPos[static_cast<std::size_t>(car)];
  // The wrap comes before the step: car 1 at 150 goes to 0 and moves on to 1 in the same update.
  if (rule.rising_wrap ? pos >= rule.wrap_at : pos <= rule.wrap_at) pos = rule.wrap_to;
  CarMove move{pos, pos};
  const bool in_zone = pos >= rule.stop_first && pos < rule.stop_end;
  if (!(in_zone && p.OutputState[static_cast<std::size_t>(rule.red_output)] == 1)) pos += rule.step;
  move.after = pos;
  return move;
}

bool CarsCollide(const Plant& p) {
  static constexpr int kPairs[6][2] = {{1, 2}, {1, 3}, {1, 4}, {2, 4}, {2, 3}, {3, 4}};
  bool hit = false;
  for (const auto& pair : kPairs) {
    const Centre a = CentreOf(p, pair[0]);
    const Centre b = CentreOf(p, pair[1]);
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    // Car 1 at 42 and car 3 at 48 have centres (210, 211) and (209, 210), squared distance 2, a
    // hit.
    if (dx * dx + dy * dy < kCollisionDistanceSquared) hit = true;
  }
  return hit;
}

}  // namespace plants
