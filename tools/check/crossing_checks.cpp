// The intersection's checklist (PLANT3, PLANT4) from the lamps (the bytes
// written to port 40h), the cars' events and the refusals of a run.
#include <array>
#include <cstdlib>
#include <vector>

#include "tools/check/checklist.h"
#include "tools/check/verdict_tally.h"

namespace check {

namespace {

// Lamps of a road in the output byte: green, yellow, red.
struct Road {
  // The byte 0x21 has bits 0 and 5 set: green for north-south and, with shift 3, red for
  // east-west.
  int shift;  // 0 north-south (outputs 1-3), 3 east-west (outputs 4-6)
  const char* name;
  bool Green(int b) const { return ((b >> shift) & 1) != 0; }
  bool Yellow(int b) const { return ((b >> (shift + 1)) & 1) != 0; }
  bool Red(int b) const { return ((b >> (shift + 2)) & 1) != 0; }
  bool Go(int b) const { return Green(b) || Yellow(b); }
};
constexpr std::array<Road, 2> kRoads = {Road{0, "南北"}, Road{3, "東西"}};

// Dark lamps are not red: both reds must be lit with no green or yellow, as in 0x24. Outputs 7 and
// 8 play no part.
bool AllRed(int b) { return kRoads[0].Red(b) && kRoads[1].Red(b) && !kRoads[0].Go(b) && !kRoads[1].Go(b); }

// Machine seconds; a negative start means there has been no such interval yet.
struct Interval {
  double from = -1;
  double to = -1;
  bool Valid() const { return from >= 0; }
};

// What one road remembers between lamp changes.
struct RoadState {
  bool ever_go = false;
  // Set by a green and cleared once the following red is judged, so a red with no green before it,
  // such as the first of a run, is not judged.
  bool green_since_red = false;
  double green_off = -1;
  double go_off = -1;       // green or yellow last went dark
  double yellow_on = -1;    // -1 while the yellow is dark
  Interval last_yellow;
  double wait_from = 0;     // since when it waits for green
  VerdictTally green{"青にならない"};
};

// Replays a run as lamp changes. Events must come in time order, since only the latest byte and a
// few times are kept; Finish follows the last event, and the results are read after that.
struct CrossingJudge {
  const RunRecord& run;
  double slack;
  double yellow_min;
  double all_red_min;
  double green_within;
  VerdictTally both{"両方向が青になるところまで動かない"};
  VerdictTally yellow{"青から赤に変わらない"};
  VerdictTally all_red{"反対方向が青にならない"};
  VerdictTally collision{"車が交差点を通るところまで動かない"};
  VerdictTally out78{""};
  std::array<RoadState, 2> roads;
  bool all_red_now = false;
  double all_red_from = 0;
  Interval last_all_red;
  bool car_passed = false;
  int lamps = 0;

  CrossingJudge(const RunRecord& r, const Limits& limits)
      : run(r),
        slack(limits.at("step_slack")),
        yellow_min(limits.at("yellow_min")),
        all_red_min(limits.at("all_red_min")),
        green_within(limits.at("green_within")) {
    // The first wait counts from the start of the run, as no green has gone dark yet.
    roads[0].wait_from = roads[1].wait_from = run.start;
  }

  void OnEvent(const Event& e) {
    if (e.kind == "collision") collision.Fail(e.t, "車が衝突した");
    if (e.kind == "car" && e.args.size() >= 3 && e.args[2] == "pass") car_passed = true;
    if (e.kind == "refused" && e.args.size() >= 2 && e.args[0] == "output") out78.Fail(e.t, "出力" + e.args[1] + "を使った");
    if (e.kind == "out" && e.args.size() >= 2 && e.args[0] == "40") {
      // The byte is recorded as hexadecimal text: "24" is 0x24, both reds.
      OnLamps(e.t, static_cast<int>(std::strtol(e.args[1].c_str(), nullptr, 16)));
    }
  }

  void OnLamps(double t, int now) {
    const int before = lamps;
    // Stored before anything is judged, because OnRoad, OnGreen and OnRed read the member as the
    // new state and get only the old one passed in.
    lamps = now;
    // Bits 6 and 7 are outputs 7 and 8.
    if ((lamps & 0xC0) != 0) out78.Fail(t, "出力７・８を使った");
    if (kRoads[0].Go(lamps) && kRoads[1].Go(lamps)) both.Fail(t, "南北と東西が同時に青（黄）になった");
    const bool all_red_after = AllRed(lamps);
    // Closed before the roads are visited, because the byte that ends the all red is often the one
    // that turns a green on. With 0x24 at 12 s and 0x21 at 14 s, OnGreen must already find 12 to
    // 14.
    if (all_red_now && !all_red_after) last_all_red = {all_red_from, t};
    if (!all_red_now && all_red_after) all_red_from = t;
    all_red_now = all_red_after;
    for (std::size_t d = 0; d < 2; ++d) OnRoad(d, t, before);
  }

  void OnRoad(std::size_t d, double t, int before) {
    const Road& road = kRoads[d];
    RoadState& s = roads[d];
    if (!road.Yellow(before) && road.Yellow(lamps)) s.yellow_on = t;
    if (road.Yellow(before) && !road.Yellow(lamps)) {
      s.last_yellow = {s.yellow_on, t};
      s.yellow_on = -1;
    }
    if (road.Green(before) && !road.Green(lamps)) s.green_off = t;
    if (road.Go(before) && !road.Go(lamps)) s.go_off = t;
    if (!road.Green(before) && road.Green(lamps)) OnGreen(d, t);
    if (road.Green(before) && !road.Green(lamps)) s.wait_from = t;
    // Set before the red is looked at, so a red that comes on in the same byte as the green is
    // judged too.
    if (road.Green(lamps)) s.green_since_red = true;
    if (road.Go(lamps)) s.ever_go = true;
    if (!road.Red(before) && road.Red(lamps) && s.green_since_red) OnRed(d, t);
  }

  // Green turns on: the other road had its all red first, and the wait was short enough.
  void OnGreen(std::size_t d, double t) {
    const std::string name = kRoads[d].name;
    const Road& other_road = kRoads[1 - d];
    RoadState& s = roads[d];
    // Until the other road has had a green or yellow there is nothing to clear, so the first green
    // of a run needs no all red.
    if (roads[1 - d].ever_go) {
      if (other_road.Go(lamps)) {
        all_red.Fail(t, std::string(other_road.name) + "がまだ青（黄）なのに" + name + "が青になった");
      } else if (!last_all_red.Valid() || last_all_red.to < roads[1 - d].go_off - slack) {
        all_red.Fail(t, "全部赤の時間がないまま" + name + "が青になった");
      } else if (last_all_red.to - last_all_red.from < all_red_min - 1e-6) {
        all_red.Fail(t, "全部赤が" + Seconds(last_all_red.to - last_all_red.from) + "秒しかないまま" + name + "が青になった");
      } else {
        all_red.Pass();
      }
    }
    // The tiny margin absorbs rounding in the times, so a wait of exactly the limit passes.
    if (t - s.wait_from <= green_within + 1e-6) {
      s.green.Pass();
    } else {
      // The failure is dated to when the limit ran out, not to when the green came: waiting from
      // 12 s with a limit of 60 fails at 72 s, even if green comes at 80 s.
      s.green.Fail(s.wait_from + green_within, name + "が" + Seconds(green_within) + "秒たっても青にならない");
    }
  }

  // Red turns on after a green: a yellow of its own came between.
  void OnRed(std::size_t d, double t) {
    const std::string name = kRoads[d].name;
    RoadState& s = roads[d];
    // A yellow still lit when the red comes on is taken to end now; otherwise the last finished
    // one is used.
    const Interval y = s.yellow_on >= 0 ? Interval{s.yellow_on, t} : s.last_yellow;
    if (kRoads[d].Green(lamps)) {
      yellow.Fail(t, name + "が青のまま赤になった");
    } else if (!y.Valid() || y.to < t - slack || y.from < s.green_off - slack) {
      yellow.Fail(t, name + "が黄にならずに青から赤になった");
    } else if (y.to - y.from < yellow_min - 1e-6) {
      yellow.Fail(t, name + "の黄が" + Seconds(y.to - y.from) + "秒しかなかった");
    } else {
      yellow.Pass();
    }
    s.green_since_red = false;
  }

  // What the run left waiting at its end.
  void Finish() {
    for (std::size_t d = 0; d < 2; ++d) {
      RoadState& s = roads[d];
      const std::string name = kRoads[d].name;
      // A road that is green at the end is waiting for nothing; one on yellow or red has waited
      // since its green went out.
      if (kRoads[d].Green(lamps)) continue;
      s.green.Owe(name + "が青にならない");
      // Catches a green that never came, which OnGreen cannot see. A road that stays dark through
      // a 180 s run fails 60 s after the start with the default limit.
      if (run.end - s.wait_from >= green_within) {
        s.green.Fail(s.wait_from + green_within, name + "が" + Seconds(green_within) + "秒たっても青にならない");
      }
    }
    // Passing needs both roads to have had a green or yellow; a program that serves one road only
    // has not shown that it keeps them apart.
    if (roads[0].ever_go && roads[1].ever_go) both.Pass();
    if (car_passed) collision.Pass();
    out78.Pass();
  }

  // Each road must have had its green for the check to pass.
  Verdict GreenResult() const {
    Verdict result{Outcome::kPass, 0, ""};
    for (const RoadState& s : roads) {
      const Verdict v = s.green.Result(run);
      // Of two failures the earlier is kept: with 72 s and 60 s the verdict tells of 60 s.
      if (v.outcome == Outcome::kFail && (result.outcome != Outcome::kFail || v.time < result.time)) result = v;
    }
    return result;
  }
};

}  // namespace

std::vector<Verdict> JudgeCrossing(const RunRecord& run, const Limits& limits) {
  CrossingJudge j(run, limits);
  for (const Event& e : run.events) j.OnEvent(e);
  j.Finish();
  // The order must match ChecklistOf, which pairs texts and verdicts by position; PLANT3 leaves
  // out the collision in both.
  std::vector<Verdict> out = {j.both.Result(run), j.yellow.Result(run), j.all_red.Result(run), j.GreenResult()};
  if (run.plant == 4) out.push_back(j.collision.Result(run));
  out.push_back(j.out78.Result(run));
  return out;
}

}  // namespace check
