// The railway crossing's checklist (PLANT5, PLANT6) from the barrier, the
// warning, the train and detector events and the refusals of a run.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/check/checklist.h"
#include "tools/check/verdict_tally.h"

namespace check {

namespace {

// The barrier position that counts as fully down. 0 is fully up, and values between are a barrier
// on its way.
constexpr int kBarrierDown = 40;

// Replays a run's events as a small state machine, with one tally per check. Each event first
// settles the time since the last one under the old state, then changes the state, then starts or
// stops the timers. In the time fields a negative value means that nothing is being timed.
struct RailwayJudge {
  const RunRecord& run;
  double slack;
  double flash_max;
  double up_within;
  VerdictTally accident{"列車が踏切を通るところまで動かない"};
  VerdictTally down{"列車が来る前に遮断機を下ろさない"};
  VerdictTally stays{"列車が踏切を通りすぎるまで遮断機を下ろしておかない"};
  VerdictTally warns{"遮断機を下ろすところまで動かない"};
  VerdictTally opens{"列車が通ったあと遮断機を上げない"};
  VerdictTally outputs{""};

  int barrier = 0;
  int left = 0, right = 0, bell = 0;
  bool train_on = false;
  bool raised_on_train = false;
  double down_from = -1;     // the barrier came fully down
  double pattern_from = -1;  // the lamps last changed
  double dark_from = -1;     // neither lamp lit, or the bell silent, while closed
  double both_from = -1;     // both lamps lit while closed
  double open_by = -1;       // the barrier owes its way up by then

  RailwayJudge(const RunRecord& r, const Limits& limits)
      : run(r), slack(limits.at("step_slack")), flash_max(limits.at("flash_max")), up_within(limits.at("up_within")) {}

  // True from the first movement downwards, so lamps and bell are already demanded while the
  // barrier is being lowered.
  bool Closed() const { return barrier > 0; }

  // What held until `t` (the state between two events).
  void Until(double t) {
    if (!Closed()) return;
    // A failure is dated to the moment the allowance ran out, not to the event that revealed it:
    // dark from 10 s with a slack of 0.5 s fails at 10.5 s. When both bell and lamps are off, the
    // silent bell is the one named.
    if (dark_from >= 0 && t - dark_from > slack) {
      warns.Fail(dark_from + slack, bell == 0 ? "遮断機が下りているのに警報音が鳴っていない"
                                               : "遮断機が下りているのに警報灯が消えている");
    }
    if (both_from >= 0 && t - both_from > slack) warns.Fail(both_from + slack, "警報灯が交互でなく両方ついている");
    // Counted from the later of the last lamp change and the barrier's arrival, so steady lamps
    // before that are not held against the program. Lamps changed at 3 s, barrier down at 5 s and
    // a limit of 2 s: failure only after 7 s. The 1e-6 lets a change exactly on the limit pass
    // despite rounding.
    const double since = std::max(pattern_from, down_from);
    if (barrier == kBarrierDown && t - since > flash_max + 1e-6) {
      warns.Fail(since + flash_max, "遮断機が下りているのに警報灯が" + Decimal(flash_max) + "秒以上点滅しない");
    }
    if (open_by >= 0 && t > open_by) {
      opens.Fail(open_by, "列車が通りすぎて" + Decimal(up_within) + "秒たっても遮断機が上がらない");
      // Cleared so that one missed deadline is reported once and neither a late rise nor Finish
      // settles it again.
      open_by = -1;
    }
  }

  void Recheck(double t) {
    const bool dark = Closed() && (bell == 0 || (left == 0 && right == 0));
    // Only a condition that has just begun sets the time; one that goes on keeps its first moment,
    // or every event would restart the allowance.
    if (dark && dark_from < 0) dark_from = t;
    if (!dark) dark_from = -1;
    const bool both = Closed() && left == 1 && right == 1;
    if (both && both_from < 0) both_from = t;
    if (!both) both_from = -1;
  }

  void OnEvent(const Event& e) {
    // Must come before any state change: the lamps, bell and barrier as they were held up to this
    // moment.
    Until(e.t);
    if (e.kind == "barrier") OnBarrier(e.t, e.Arg(0));
    if (e.kind == "warning" && e.args.size() >= 3) {
      // Only a lamp change counts as a flash; a change of the bell alone does not restart the
      // interval.
      if (e.Arg(0) != left || e.Arg(1) != right) pattern_from = e.t;
      left = e.Arg(0);
      right = e.Arg(1);
      bell = e.Arg(2);
    }
    if (e.kind == "train" && e.args.size() >= 2 && e.args[0] == "in") OnTrainIn(e.t, e.Arg(1));
    if (e.kind == "train" && e.args.size() >= 2 && e.args[0] == "out") OnTrainOut();
    if (e.kind == "detector") OnDetector(e.t, e.Arg(0));
    if (e.kind == "accident") {
      accident.Fail(e.t, e.args.size() >= 1 && e.args[0] == "car" ? "遮断機を車の上に下ろした"
                                                                   : "遮断機が下りきる前に列車が来た");
    }
    if (e.kind == "refused" && e.args.size() >= 2 && e.args[0] == "output") outputs.Fail(e.t, "出力" + e.args[1] + "を使った");
    Recheck(e.t);
  }

  // The train has passed the far plate: the barrier owes its way up, unless
  // the next train is already coming.
  void OnDetector(double t, int now) {
    // Each detector event cancels the earlier deadline, so a following train frees the barrier
    // from rising for the one before.
    open_by = -1;
    if (now == 1) return;
    if (barrier == 0) {
      opens.Pass();
    } else {
      // Detector off at 50 s with 10 s allowed gives a deadline of 60 s, met in OnBarrier or
      // missed in Until.
      open_by = t + up_within;
    }
  }

  void OnBarrier(double t, int now) {
    // `barrier` still holds the old position down to the assignment below. Comparing with it makes
    // this the moment of arrival, not a repeated report of the same position.
    if (now == kBarrierDown && barrier < kBarrierDown) down_from = t;
    if (now == 0 && barrier > 0 && !warns.failed()) warns.Pass();
    if (train_on && now < barrier && !raised_on_train) {
      // One failure per train is enough; the flag also withholds the pass in OnTrainOut and is
      // reset when the next train comes in.
      raised_on_train = true;
      stays.Fail(t, "列車が踏切にいるのに遮断機を上げた");
    }
    barrier = now;
    if (barrier == 0 && open_by >= 0) {
      opens.Pass();
      open_by = -1;
    }
  }

  void OnTrainIn(double t, int at) {
    train_on = true;
    raised_on_train = false;
    // Judged by the position the train event carries, not by the tracked `barrier`.
    if (at >= kBarrierDown) {
      down.Pass();
    } else {
      down.Fail(t, "遮断機が下りきる前に列車が来た");
    }
  }

  void OnTrainOut() {
    if (!raised_on_train) stays.Pass();
    if (barrier == kBarrierDown && !warns.failed()) warns.Pass();
    // Passing needs a train that got across, so a run without one earns no pass here.
    if (!accident.failed()) accident.Pass();
    train_on = false;
  }

  void Finish() {
    // No event closes the last stretch, so it is settled here up to the run's end.
    Until(run.end);
    // The deadline lies at or beyond the run's end, so the rise is still owed rather than missed.
    if (open_by >= 0) opens.Owe("列車が通りすぎても遮断機が上がらない");
    outputs.Pass();
  }
};

}  // namespace

// The limits are written into the texts, so a changed limit shows in the wording as well as in the
// judging.
std::vector<Check> RailwayChecklist(const Limits& limits) {
  const std::string flash = Decimal(limits.at("flash_max"));
  const std::string up = Decimal(limits.at("up_within"));
  return {
      {"accident", "事故を起こさない", "No accident"},
      {"down", "列車が来る前に遮断機が下りきる", "The barrier is fully down before each train reaches the road"},
      {"stays", "列車が踏切にいる間は遮断機を上げない", "The barrier is not raised while a train is on the crossing"},
      {"warns", "遮断機が下りている間は警報音が鳴り、警報灯が" + flash + "秒ごとに交互に点滅する",
       "While the barrier is down the bell rings and the lamps flash in turn, at least every " + flash + " s"},
      {"opens", "列車が通りすぎて" + up + "秒以内に遮断機が上がる",
       "The barrier is up within " + up + " s after the train has passed"},
      {"out68", "出力６〜８を使わない", "Outputs 6 to 8 are never used"},
  };
}

std::vector<Verdict> JudgeRailway(const RunRecord& run, const Limits& limits) {
  RailwayJudge j(run, limits);
  for (const Event& e : run.events) j.OnEvent(e);
  j.Finish();
  // The order must match RailwayChecklist, since verdicts and checks are paired by index.
  return {j.accident.Result(run), j.down.Result(run), j.stays.Result(run),
          j.warns.Result(run),    j.opens.Result(run), j.outputs.Result(run)};
}

}  // namespace check
