#pragma once
// The railway crossing's trains, barrier and car (PLANT5, PLANT6), free of
// the screen. Positions are pixels.
#include "plants/frame/plant.h"

namespace plants {

inline constexpr int kTrainLength = 96;
inline constexpr int kTrackLeft = 8;
inline constexpr int kTrackRight = 400;
inline constexpr int kRoadLeft = 180;  // the road crosses the track between these
inline constexpr int kRoadRight = 220;
inline constexpr int kDetectorLeft = 24;
inline constexpr int kDetectorRight = 376;
inline constexpr int kBarrierDown = 40;
inline constexpr int kRoadCarStopTop = 120;  // its front at the stop line, y 144
inline constexpr int kRoadCarLength = 24;
inline constexpr int kRoadCarStep = 3;
inline constexpr int kRoadCarWrap = 384;     // past the plant area it comes back at the top
inline constexpr int kBarrierZoneTop = 148;  // where the arms swing
inline constexpr int kBarrierZoneBottom = 272;

// The first train's wait, no train on the track, the barrier up, the car at the top.
void PlaceRailway(Plant& p);

struct TrainMove {
  bool came = false;     // a train appeared at an end of the track
  bool entered = false;  // its front reached the road
  bool cleared = false;  // its tail left the road
  bool gone = false;     // it left the track
};
// One update of the track: the wait for the next train, or the train one pixel on.
TrainMove StepTrain(Plant& p);
bool TrainOnCrossing(const Plant& p);
// The detector: 1 while some of a train is between the plate where it
// starts (before the crossing) and the one where it ends (after it).
int DetectorInput(const Plant& p);

// One update of the barrier by outputs 4 (down) and 5 (up): +1, -1 or 0.
int StepBarrier(Plant& p);

// One update of PLANT6's car: true when it stands at its stop line.
bool StepRoadCar(Plant& p);
// The car is where the arms swing.
bool RoadCarUnderBarrier(const Plant& p);

}  // namespace plants
