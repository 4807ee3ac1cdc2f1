/*
 * Samples the mat from the SHIFT key or the people, reports a change as an event, and repaints
 * label and mat on every call, changed or not.
 */
#include <string>

#include "plants/door/door_model.h"
#include "plants/door/door_plant.h"

namespace plants {

void SampleMat(Plant& p, platform::Machine& m) {
  const int before = p.MatInput;
  p.MatInput = p.Number == 1 ? (m.ShiftHeld() ? 1 : 0) : MatFromPeople(p);
  if (p.MatInput != before) m.PlantEvent("mat " + std::to_string(p.MatInput));
  int mat_colour = 1;
  if (p.MatInput == 0) {
    m.PrintAt(20, 25, 7, "OFF");
  } else {
    m.PrintAt(20, 25, 1, "ON ");
    mat_colour = 6;
  }
  m.Paint(200, 300, mat_colour, 0);
}

}  // namespace plants
