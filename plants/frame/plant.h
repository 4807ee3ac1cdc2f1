#pragma once
// The one state struct of a simulator run (PLANT1..PLANT4). Field names are
// the system's own; the door and crossing groups are used only by their plant.
#include <array>
#include <string>

#include "common/step_text.h"
#include "plants/frame/plant_hooks.h"

namespace plants {

// A walking person of PLANT2. The position is kept in fifths of a text column
// (it moves by 0.2), so that the walk reaches its columns exactly.
struct Person {
  int Fifths = 20;  // column 4
  int Active = 0;
};

struct Plant {
  int Number = 1;  // 1..4
  PlantHooks Hooks;  // what the plant runs at the frame's hook points

  // ---- frame ----
  StepTexts Steps{};
  std::string ProgramName;
  double LoopSpeed = 0;
  std::array<int, 9> OutputState{};
  std::array<double, 21> StepCount{};
  int CurrentStep = 0;
  int NextStep = 1;
  int OutputByte = 0;

  // ---- sensor door (PLANT1, PLANT2) ----
  int DoorPos = 0;
  int MatInput = 0;
  int PeopleTick = 1;
  std::array<Person, 5> People{};  // entries 1..4

  // ---- intersection (PLANT4) ----
  std::array<int, 5> CarPos{};  // entries 1..4
  std::array<int, 5> CarStood{};  // 1 while car 1..4 stands in its stop zone
};

}  // namespace plants
