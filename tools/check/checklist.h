#pragma once
// The plants' checklists: what a program must do in a plant, judged from
// the trace of a run.
#include <map>
#include <string>
#include <vector>

#include "tools/check/run_record.h"

namespace check {

enum class Outcome { kPass, kFail, kNotReached };

struct Verdict {
  Outcome outcome = Outcome::kNotReached;
  double time = 0;   // machine seconds of the first failure
  std::string what;  // what happened then, or why the plant never came to it; Japanese (UTF-8)
  bool whole_run = false;  // a failure of the whole run ("10分間動かしても..."), not of a moment
};

// A row's overall verdict: pass only when every check passed.
Outcome Overall(const std::vector<Verdict>& verdicts);

// The limits the checks use, by name ("open_within" ...), in seconds.
using Limits = std::map<std::string, double>;
Limits DefaultLimits();
// "name=value"; throws std::invalid_argument for an unknown name or a bad number.
void SetLimit(Limits& limits, const std::string& assignment);

struct Check {
  std::string id;  // short column name, e.g. "opens"
  std::string ja;  // for pupils (UTF-8)
  std::string en;
};

// The checks of PLANTn, in the order of the grid's columns; the texts name
// the limits in use.
std::vector<Check> ChecklistOf(int plant, const Limits& limits);

// One verdict per check of the run's plant, in the checklist's order.
std::vector<Verdict> Judge(const RunRecord& run, const Limits& limits);

// Judges of each plant (door_checks.cpp, crossing_checks.cpp, railway_checks.cpp,
// street_light_checks.cpp), and the checks of the last two.
std::vector<Verdict> JudgeDoor(const RunRecord& run, const Limits& limits);
std::vector<Verdict> JudgeCrossing(const RunRecord& run, const Limits& limits);
std::vector<Verdict> JudgeRailway(const RunRecord& run, const Limits& limits);
std::vector<Verdict> JudgeStreetLight(const RunRecord& run, const Limits& limits);
std::vector<Check> RailwayChecklist(const Limits& limits);
std::vector<Check> StreetLightChecklist(int plant, const Limits& limits);

// How a run ended, Japanese.
std::string EndingJa(const RunRecord& run);

}  // namespace check
