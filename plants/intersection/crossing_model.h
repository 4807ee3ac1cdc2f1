#pragma once
// The intersection's cars (PLANT4), free of the screen.
#include <array>

#include "plants/frame/plant.h"

namespace plants {

// Where car 1..4 drives. A north-south car is drawn at x `lane`, an
// east-west one at y `lane`.
struct CarRule {
  bool north_south = true;
  int lane = 0;
  int step = 1;        // +1 rising, -1 falling
  int start = 0;
  bool rising_wrap = true;  // wraps at `wrap_at` or more (rising) / or less (falling)
  int wrap_at = 0;
  int wrap_to = 0;
  int stop_first = 0;  // stop zone stop_first <= position < stop_end
  int stop_end = 0;
  int red_output = 0;  // the output whose red lamp stops it
};
const CarRule& CarRuleOf(int car);

// Car positions 0, 90, 0, 90.
void PlaceCars(Plant& p);

struct CarMove {
  int before = 0;  // the position after the wrap: the one drawn over
  int after = 0;
};
// One update of one car: wrap, then stand in the stop zone while its red
// output is 1, or move one unit.
CarMove StepCar(Plant& p, int car);

// Some pair of cars (of the six) has its centres less than 20 pixels apart.
bool CarsCollide(const Plant& p);

}  // namespace plants
