/*
 * Runs one railway update: it steps the model, sends events for what changed and redraws the
 * moving parts. The barrier goes first, then the train, the car and the detector, so an arriving
 * train is judged against the barrier's new position and the detector sees the train where it now
 * is.
 */
#include <string>

#include "platform/text/sjis.h"
#include "plants/frame/run_end.h"
#include "plants/railway/railway_model.h"
#include "plants/railway/railway_plant.h"

namespace plants {

namespace {

void TrainAccident(platform::Machine& m, const std::string& what, int barrier) {
  static const std::string kTrain = sjis::Sjis(u8"　！！遮断機が下りる前に列車が来た！！　");
  static const std::string kCar = sjis::Sjis(u8"　　！！　遮断機が車に当たった　！！　");
  m.PlantEvent("accident " + what + " " + std::to_string(barrier));
  Accident(m, what == "train" ? kTrain : kCar);
}

}  // namespace

void UpdateRailway(Plant& p, platform::Machine& m) {
  const int barrier_before = p.BarrierPos;
  const int moved = StepBarrier(p);
  if (moved != 0) {
    m.PlantEvent("barrier " + std::to_string(p.BarrierPos));
    DrawBarrier(m, p.BarrierPos, barrier_before);
    // Only a lowering arm can hit the car; raising it with the car beneath is no accident.
    if (moved > 0 && p.Number == 6 && RoadCarUnderBarrier(p)) TrainAccident(m, "car", p.BarrierPos);
  }

  const int train_before = p.TrainX;
  const TrainMove move = StepTrain(p);
  if (move.came) m.PlantEvent(std::string("train from ") + (p.TrainDir > 0 ? "left" : "right"));
  if (!move.came) DrawTrain(p, m, train_before);
  if (move.entered) {
    m.PlantEvent("train in " + std::to_string(p.BarrierPos));
    // The barrier must be fully down when the train's front reaches the road: 40 passes, 39 is an
    // accident.
    if (p.BarrierPos < kBarrierDown) TrainAccident(m, "train", p.BarrierPos);
  }
  if (move.cleared) m.PlantEvent("train out " + std::to_string(p.BarrierPos));

  if (p.Number == 6) {
    const int car_before = p.RoadCarTop;
    const bool stood = StepRoadCar(p);
    // RoadCarStood keeps the last answer, so a waiting car sends one "car stop", not one per
    // update.
    if (stood != (p.RoadCarStood == 1)) m.PlantEvent(stood ? "car stop" : "car go");
    p.RoadCarStood = stood ? 1 : 0;
    if (!stood) DrawRoadCar(m, p.RoadCarTop, car_before);
  }

  const int input = DetectorInput(p);
  if (input != p.MatInput) {
    p.MatInput = input;
    m.PlantEvent("detector " + std::to_string(input));
    ShowDetector(p, m);
  }
}

}  // namespace plants
