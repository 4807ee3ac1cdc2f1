#pragma once
// How a plant's checklist is judged. This is the whole interface a plant's
// judge needs (door_checks.cpp and crossing_checks.cpp are written on it):
//
//   1. Declare the plant's checks in ChecklistOf (checklist.cpp), in the
//      order of the grid's columns, and the judge in Judge.
//   2. The judge reads RunRecord::events (up to RunRecord::end) and keeps one
//      VerdictTally per check, made with the check's "need": what a pupil is
//      told the program did not do when the check could not be shown
//      ("東西が青にならない").
//   3. Each time the check's situation comes, Pass() or Fail(time, what).
//   4. At the end of the events: Owe(what) for a check the program still owed
//      when the run stopped (a road waiting for green, a door left open), and
//      Unreached(why) for a check whose situation the plant itself never
//      offered in a full-length run (why: what the plant did instead).
//   5. Return the tallies' Result(run), in the checklist's order.
//
// Result turns a check nobody could show into a failure: a run the program
// cut short (it ended, was refused, was stopped with ESC, or caused an
// accident) fails every check still owed or never passed, saying why the run
// stopped and what was not done; a full-length run fails a check never passed
// unless the judge said the plant never offered it. So a program that does
// nothing never passes.
#include <string>

#include "tools/check/checklist.h"

namespace check {

class VerdictTally {
 public:
  explicit VerdictTally(std::string need) : need_(std::move(need)) {}

  void Pass() { passed_ = true; }
  // The earliest failure wins.
  void Fail(double t, const std::string& what);
  void Owe(const std::string& what) { owed_ = what; }
  void Unreached(const std::string& why) { unreached_ = why; }

  bool passed() const { return passed_; }
  bool failed() const { return failed_; }
  const Verdict& failure() const { return failure_; }

  Verdict Result(const RunRecord& run) const;

 private:
  std::string need_;
  bool passed_ = false;
  bool failed_ = false;
  Verdict failure_;
  std::string owed_;
  std::string unreached_;
};

// Why a run the program cut short stopped, for the texts:
// "29.8秒でプログラムが終わった", "1番の命令はこの模型では使えない".
std::string StopCause(const RunRecord& run);

// A failure as the grid and the screen say it: "12.3秒 what", or only what
// when it tells its time itself ("29.8秒でプログラムが終わった：...") or is
// one of the whole run ("10分間動かしても...").
std::string FailureText(const Verdict& v);

// A number with the digits it needs ("10", "0.5"), for the texts.
std::string Decimal(double v);

// Seconds with one decimal, for the texts.
std::string Seconds(double t);

}  // namespace check
