/*
 * Reduces what a judge tallied to one verdict and words it for the texts. Result ranks its
 * answers: a recorded failure, then a run cut short with the check owed or never passed, then a
 * pass, then an unreached situation, and last a full-length run that never showed it.
 */
#include "tools/check/verdict_tally.h"

#include <sstream>

namespace check {

std::string Decimal(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

void VerdictTally::Fail(double t, const std::string& what) {
  // Failures may be reported out of time order; at equal times the first reported stays.
  if (failed_ && failure_.time <= t) return;
  failed_ = true;
  failure_ = {Outcome::kFail, t, what};
}

Verdict VerdictTally::Result(const RunRecord& run) const {
  if (failed_) return failure_;
  if (run.ending != Ending::kTimeUp && (!owed_.empty() || !passed_)) {
    return {Outcome::kFail, run.end, StopCause(run) + "：" + (owed_.empty() ? need_ : owed_)};
  }
  if (passed_) return {Outcome::kPass, 0, ""};
  if (!unreached_.empty()) return {Outcome::kNotReached, 0, unreached_};
  return {Outcome::kFail, run.end, Decimal(run.minutes) + "分間動かしても" + need_, true};
}

namespace {

std::string AccidentCause(const Event& last) {
  if (last.kind == "collision") return "車が衝突した";
  if (last.kind == "accident") return !last.args.empty() && last.args[0] == "car" ? "遮断機が車に当たった" : "遮断機が下りる前に列車が来た";
  return "人がドアに頭をぶつけた";
}

}  // namespace

std::string StopCause(const RunRecord& run) {
  const std::string at = Seconds(run.end) + "秒で";
  switch (run.ending) {
    case Ending::kTimeUp: return "";
    case Ending::kEnded: return at + "プログラムが終わった";
    case Ending::kStopped: return at + "ESCで止めた";
    case Ending::kRefused: return std::to_string(run.stop_step) + "番の命令はこの模型では使えない";
    case Ending::kAccident:
      return at + AccidentCause(run.events.empty() ? Event{} : run.events.back());
  }
  return "";
}

std::string FailureText(const Verdict& v) {
  const std::string at = Seconds(v.time) + "秒";
  // Most stop causes already open with this same time, which must not appear twice.
  return v.whole_run || v.what.starts_with(at) ? v.what : at + " " + v.what;
}

std::string Seconds(double t) {
  // Rounds to the nearest tenth for times from zero up: 12.36 becomes 124 tenths, "12.4".
  const long long tenths = static_cast<long long>(t * 10 + 0.5);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace check
