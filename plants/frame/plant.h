#pragma once
// The one state struct of a simulator run (PLANT1..PLANT8). Field names are
// the system's own; each plant's group is used only by that plant.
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
  int Number = 1;  // 1..8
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
  int MatInput = 0;  // the input step's input: the mat, or the railway's detectors
  int PeopleTick = 1;
  std::array<Person, 5> People{};  // entries 1..4

  // ---- intersection (PLANT4) ----
  std::array<int, 5> CarPos{};  // entries 1..4
  std::array<int, 5> CarStood{};  // 1 while car 1..4 stands in its stop zone

  // ---- railway crossing (PLANT5, PLANT6) ----
  int TrainX = 0;       // the train's left end
  int TrainDir = 0;     // +1 to the right, -1 to the left, 0 while the track is free
  int TrainWait = 0;    // updates until the next train comes
  int TrainCount = 0;   // trains come so far: the timetable's place
  int BarrierPos = 0;   // 0 up .. 40 down
  int RoadCarTop = 0;   // PLANT6's car: its top edge
  int RoadCarStood = 0; // 1 while it waits at the stop line

  // ---- street light (PLANT7, PLANT8) ----
  int LightTick = 0;     // updates since the picture was drawn
  int LightRaw = 0;      // the sensor in converter counts
  double AdVolts = 0;    // the A/D step's reading, sampled before the step
  int LightTenths = -1;  // the reading last told, in tenths of a volt
  int SkyColour = -1;    // the sky as drawn
  int CloudX = -1000;    // PLANT8's cloud as drawn (left edge), -1000 none
  std::array<int, 3> LampShown{-1, -1, -1};  // lamps 1..2 as drawn
};

}  // namespace plants
