#pragma once
// One saved program run in a simulator on the headless machine, in virtual
// time, and what the run's trace says happened.
#include <filesystem>
#include <string>
#include <vector>

#include "common/step_text.h"

namespace check {

// PLANT1's mat is the SHIFT key: a person steps on it `first` seconds into
// the run, stands `stand` seconds, and comes again every `every` seconds.
struct MatPattern {
  double first = 5;
  double stand = 6;
  double every = 30;
};

// A trace line: "<seconds> <kind> <args...>".
struct Event {
  double t = 0;
  std::string kind;
  std::vector<std::string> args;
  int Arg(std::size_t i) const;  // args[i] as a number, 0 when missing
};

enum class Ending {
  kTimeUp,    // ran for all its minutes
  kEnded,     // the program ended (an empty step, a jump beyond step 20 ...)
  kStopped,   // stopped with ESC
  kRefused,   // a step the plant does not take
  kAccident,  // head strike or collision
};

struct RunRecord {
  int plant = 1;
  double minutes = 10;
  StepTexts steps{};           // Shift-JIS
  std::vector<Event> events;   // in time order, up to the end of the run
  double start = 0;            // the first step began
  double end = 0;              // the run was over (no more judging after this)
  Ending ending = Ending::kTimeUp;
  int stop_step = 0;           // the step that ran when the run stopped
};

// The steps of a saved-program file (Shift-JIS lines, CR LF); more than 20
// lines are ignored. Throws std::runtime_error naming the file it cannot read.
StepTexts ReadSavedProgram(const std::filesystem::path& file);

// The key script of a run: the mat pattern for PLANT1, plain time otherwise.
std::string RunScript(int plant, double minutes, const MatPattern& mat);

// Runs `steps` in PLANTn for `minutes` of machine time. `work_dir` is where
// the hand-over file is written (it must be the tool's own directory).
RunRecord RunSavedProgram(int plant, const StepTexts& steps, const std::string& sjis_name, double minutes,
                          const MatPattern& mat, const std::filesystem::path& work_dir);

// The record of a run from its trace lines, their times counted from
// `origin` and taken up to `until`; `returned`: the simulator started the
// trainer at its end.
RunRecord RecordOfRun(int plant, const StepTexts& steps, double until, const std::vector<std::string>& trace,
                      bool returned, double origin = 0);

// Trace lines as the machine writes them.
std::vector<Event> ParseTrace(const std::vector<std::string>& lines);

}  // namespace check
