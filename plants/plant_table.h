#pragma once
// The eight simulators: each one the frame with its plant's hooks.
//
//   hook              PLANT1             PLANT2                     PLANT3  PLANT4
//   AfterPause        door               door                       -       cars + collision
//   AfterUnmark       -                  people                     -       -
//   BeforeMark        input (SHIFT)      input (mat)                -       -
//   AfterOutputFlag   door               door                       -       -
//   BeforePortWrite   -                  -                          heads   heads
//   WaitAfterDisplay  input, door        input, door, people        -       -
//   WaitAfterKeyPoll  -                  -                          -       cars + collision
//
//   hook              PLANT5, PLANT6 (railway)          PLANT7, PLANT8 (street light)
//   AfterPause        barrier, train, car (6), input    light level, sky, reading
//   BeforeMark        -                                 A/D sample
//   BeforePortWrite   lamps and bell                    lamps
//   WaitAfterKeyPoll  barrier, train, car (6), input    light level, sky, reading
#include "plants/frame/plant_hooks.h"
#include "platform/machine/machine.h"

namespace plants {

// plant_number 1..8.
PlantHooks HooksOf(int plant_number);

}  // namespace plants

// The simulator PLANTn (1..8) from start-up to the start of the trainer.
void PlantMain(platform::Machine& m, int plant_number);
