#include "tools/check/checklist.h"

#include "tools/check/verdict_tally.h"

#include <stdexcept>

namespace check {

Limits DefaultLimits() {
  return {
      {"open_within", 1},     // the door starts to open after the mat turns on
      {"close_within", 10},   // the door is closed after the mat is free
      {"reopen_within", 0.5}, // a door that starts to close on a person opens again within this
      {"doorway_after", 1.6}, // PLANT1: the person reaches the doorway after stepping on (as in PLANT2)
      {"yellow_min", 2},      // the yellow between green and red
      {"all_red_min", 0.5},   // both reds before the other direction's green
      {"green_within", 60},   // each direction's wait for green
      {"step_slack", 0.5},    // two output steps that belong together may be this far apart
      {"flash_max", 2},       // railway: the lamps change at least this often while the barrier is down
      {"up_within", 10},      // railway: the barrier is up after the train has passed the far plate
      {"dark_below", 1},      // street light: volts below which it is dark
      {"day_above", 3},       // street light: volts from which it is daylight
      {"lamp_within", 2},     // street light: the lamps follow the dark or the daylight within this
      {"flicker_min", 5},     // street light: a lamp switching again sooner flickers
  };
}

void SetLimit(Limits& limits, const std::string& assignment) {
  const std::size_t eq = assignment.find('=');
  const std::string name = assignment.substr(0, eq);
  if (eq == std::string::npos || !limits.contains(name)) throw std::invalid_argument("unknown limit: " + assignment);
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(assignment.substr(eq + 1), &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != assignment.size() - eq - 1 || !(value >= 0) || value > 3600) {
    throw std::invalid_argument("not a number of seconds (0 to 3600): " + assignment);
  }
  limits[name] = value;
}

std::vector<Check> ChecklistOf(int plant, const Limits& limits) {
  if (plant == 5 || plant == 6) return RailwayChecklist(limits);
  if (plant == 7 || plant == 8) return StreetLightChecklist(plant, limits);
  const std::string open = Decimal(limits.at("open_within"));
  const std::string close = Decimal(limits.at("close_within"));
  const std::string yellow = Decimal(limits.at("yellow_min"));
  const std::string green = Decimal(limits.at("green_within"));
  if (plant == 1 || plant == 2) {
    return {
        {"strike", "ドアに頭をぶつけない", "No head strike"},
        {"opens", "マットに乗って" + open + "秒以内にドアが開き始める",
         "The door starts to open within " + open + " s of a person stepping on the mat"},
        {"stays", "人がマットにいる間はドアが開いたまま", "The door stays open while someone is on the mat"},
        {"closes", "マットが空いて" + close + "秒以内にドアが閉まる",
         "The door closes within " + close + " s after the mat is free"},
        {"passes", "人がドアを通り抜けられる", "People pass through"},
    };
  }
  std::vector<Check> list = {
      {"both", "両方向が同時に青（黄）にならない", "Never green (or yellow) in both directions at once"},
      {"yellow", "青と赤の間に黄が" + yellow + "秒以上", "Yellow for at least " + yellow + " s between green and red"},
      {"all_red", "反対方向が青になる前に、全部赤の時間がある",
       "All red for a moment before the other direction turns green"},
      {"green", "どちらの方向も" + green + "秒以内に青になる", "Each direction turns green within " + green + " s"},
      {"collision", "車が衝突しない", "No collision"},
      {"out78", "出力７・８を使わない", "Outputs 7 and 8 are never used"},
  };
  if (plant == 3) list.erase(list.begin() + 4);  // PLANT3 has no cars
  return list;
}

std::vector<Verdict> Judge(const RunRecord& run, const Limits& limits) {
  if (run.plant == 5 || run.plant == 6) return JudgeRailway(run, limits);
  if (run.plant == 7 || run.plant == 8) return JudgeStreetLight(run, limits);
  return run.plant <= 2 ? JudgeDoor(run, limits) : JudgeCrossing(run, limits);
}

Outcome Overall(const std::vector<Verdict>& verdicts) {
  Outcome overall = Outcome::kPass;
  for (const Verdict& v : verdicts) {
    if (v.outcome == Outcome::kFail) return Outcome::kFail;
    if (v.outcome == Outcome::kNotReached) overall = Outcome::kNotReached;
  }
  return overall;
}

std::string EndingJa(const RunRecord& run) {
  const std::string at = Seconds(run.end) + "秒";
  switch (run.ending) {
    case Ending::kTimeUp: return Decimal(run.minutes) + "分間 動作";
    case Ending::kEnded: return at + "でプログラム終了";
    case Ending::kStopped: return at + "でESCで停止";
    case Ending::kRefused: return at + "で使えない命令";
    case Ending::kAccident: return at + "で事故";
  }
  return "";
}

}  // namespace check
