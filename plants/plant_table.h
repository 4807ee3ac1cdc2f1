#pragma once
// The four simulators: each one the frame with its plant's hooks.
//
//   hook              PLANT1             PLANT2                     PLANT3  PLANT4
//   AfterPause        door               door                       -       cars + collision
//   AfterUnmark       -                  people                     -       -
//   BeforeMark        input (SHIFT)      input (mat)                -       -
//   AfterOutputFlag   door               door                       -       -
//   BeforePortWrite   -                  -                          heads   heads
//   WaitAfterDisplay  input, door        input, door, people        -       -
//   WaitAfterKeyPoll  -                  -                          -       cars + collision
#include "plants/frame/plant_hooks.h"
#include "platform/machine.h"

namespace plants {

// plant_number 1..4.
PlantHooks HooksOf(int plant_number);

}  // namespace plants

// The simulator PLANTn (1..4) from start-up to the start of the trainer.
void PlantMain(platform::Machine& m, int plant_number);
