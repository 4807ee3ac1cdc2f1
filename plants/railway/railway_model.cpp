/*
 * Advances the trains, the barrier and the road car one update at a time, with the whole state
 * held in the Plant passed in. PlaceRailway must set that state before the first step. The step
 * functions change it and report what happened; the queries only read it, so their answers depend
 * on whether they are asked before or after a step.
 */
#include "plants/railway/railway_model.h"

#include <array>
#include <cstddef>

namespace plants {

namespace {

struct Train {
  int dir = 1;   // +1 from the left
  int wait = 0;  // updates after the track is free
};

// PLANT5: from the left, 3 s after the start, then 6 s after the track is free.
constexpr int kBeginnerFirst = 84;
constexpr int kBeginnerWait = 170;
// PLANT6 by turns, round and round: both sides, and two short waits.
constexpr std::array<Train, 6> kTimetable{{{1, 84}, {-1, 200}, {-1, 56}, {1, 140}, {-1, 110}, {1, 28}}};

Train TrainOf(const Plant& p, int k) {
  if (p.Number != 6) return {1, k == 0 ? kBeginnerFirst : kBeginnerWait};
  // The train count keeps growing, so train 6 wraps to entry 0 and waits 84 updates again.
  return kTimetable[static_cast<std::size_t>(k) % kTimetable.size()];
}

int Output(const Plant& p, int n) { return p.OutputState[static_cast<std::size_t>(n)]; }

}  // namespace

void PlaceRailway(Plant& p) {
  p.TrainDir = 0;
  p.TrainX = 0;
  p.TrainCount = 0;
  p.TrainWait = TrainOf(p, 0).wait;
  p.BarrierPos = 0;
  p.RoadCarTop = 0;
  p.RoadCarStood = 0;
  p.MatInput = 0;
}

bool TrainOnCrossing(const Plant& p) {
  return p.TrainDir != 0 && p.TrainX < kRoadRight && p.TrainX + kTrainLength > kRoadLeft;
}

int DetectorInput(const Plant& p) {
  return p.TrainDir != 0 && p.TrainX < kDetectorRight && p.TrainX + kTrainLength > kDetectorLeft ? 1 : 0;
}

TrainMove StepTrain(Plant& p) {
  TrainMove move;
  if (p.TrainDir == 0) {
    // The decrement comes first: a wait of 84 brings the train on the 84th call, at x -88 from the
    // left, and it moves from the next call on.
    if (--p.TrainWait > 0) return move;
    p.TrainDir = TrainOf(p, p.TrainCount).dir;
    p.TrainX = p.TrainDir > 0 ? kTrackLeft - kTrainLength : kTrackRight;
    move.came = true;
    return move;
  }
  const bool was = TrainOnCrossing(p);
  p.TrainX += p.TrainDir;
  const bool now = TrainOnCrossing(p);
  move.entered = !was && now;
  move.cleared = was && !now;
  if (p.TrainDir > 0 ? p.TrainX > kTrackRight : p.TrainX + kTrainLength < kTrackLeft) {
    move.gone = true;
    p.TrainDir = 0;
    ++p.TrainCount;
    p.TrainWait = TrainOf(p, p.TrainCount).wait;
  }
  return move;
}

int StepBarrier(Plant& p) {
  const int down = Output(p, 4), up = Output(p, 5);
  // With both outputs on, or both off, the barrier holds its place; the limits keep its steps
  // within 0..40.
  if (down == 1 && up == 0 && p.BarrierPos < kBarrierDown) {
    ++p.BarrierPos;
    return 1;
  }
  if (up == 1 && down == 0 && p.BarrierPos > 0) {
    --p.BarrierPos;
    return -1;
  }
  return 0;
}

bool StepRoadCar(Plant& p) {
  if (p.RoadCarTop > kRoadCarWrap) p.RoadCarTop = 0;
  const bool warned = Output(p, 1) == 1 || Output(p, 2) == 1 || Output(p, 3) == 1 || p.BarrierPos > 0;
  // The equality test works because the car moves from 0 in steps of 3 and 120 is a multiple of 3;
  // another step or stop line could be jumped over.
  if (p.RoadCarTop == kRoadCarStopTop && warned) return true;
  p.RoadCarTop += kRoadCarStep;
  return false;
}

bool RoadCarUnderBarrier(const Plant& p) {
  return p.RoadCarTop < kBarrierZoneBottom && p.RoadCarTop + kRoadCarLength > kBarrierZoneTop;
}

}  // namespace plants
