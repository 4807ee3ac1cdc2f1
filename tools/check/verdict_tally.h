#pragma once
// Gathers the instances of one check: the first failure wins, a check with
// no failure passes once some instance passed, else it was not reached.
#include <string>

#include "tools/check/checklist.h"

namespace check {

struct VerdictTally {
  bool passed = false;
  bool failed = false;
  Verdict failure;

  void Pass() { passed = true; }
  void Fail(double t, const std::string& what) {
    if (failed && failure.time <= t) return;
    failed = true;
    failure = {Outcome::kFail, t, what};
  }
  Verdict Result() const {
    if (failed) return failure;
    return {passed ? Outcome::kPass : Outcome::kNotReached, 0, ""};
  }
};

// Seconds with one decimal, for the texts.
std::string Seconds(double t);

}  // namespace check
