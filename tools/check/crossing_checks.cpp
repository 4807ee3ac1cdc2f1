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
  // Added to the bit number of each lamp. Byte 0x21 has bits 0 and 5 set: north-south green,
  // east-west red. Byte 0x24 is red for both.
  int shift;  // 0 north-south (outputs 1-3), 3 east-west (outputs 4-6)
  const char* name;
  bool Green(int b) const { return ((b >> shift) & 1) != 0; }
  bool Yellow(int b) const { return ((b >> (shift + 1)) & 1) != 0; }
  bool Red(int b) const { return ((b >> (shift + 2)) & 1) != 0; }
  bool Go(int b) const { return Green(b) || Yellow(b); }
};
constexpr std::array<Road, 2> kRoads = {Road{0, "南北"}, Road{3, "東西"}};

// Times in machine seconds; -1 means that no such interval has ended yet.
struct Interval {
  double from = -1;
  double to = -1;
  bool Valid() const { return from >= 0; }
};

// What one road remembers between lamp changes.
struct RoadState {
  bool ever_go = false;
  // Set by a green and cleared once the next red is judged, so each green gets one yellow verdict.
  bool green_since_red = false;
  double green_off = -1;
  double go_off = -1;       // green or yellow last went dark
  double yellow_on = -1;    // -1 while the yellow is dark
  Interval last_yellow;
  double wait_from = 0;     // since when it waits for green
};

}  // namespace

// Walks the events once and compares the lamp byte before and after each write, so verdicts come
// from lamps turning on or off. What depends on the whole run, such as a green that never came, is
// settled after the loop.
std::vector<Verdict> JudgeCrossing(const RunRecord& run, const Limits& limits) {
  const double slack = limits.at("step_slack");
  const double yellow_min = limits.at("yellow_min");
  const double all_red_min = limits.at("all_red_min");
  const double green_within = limits.at("green_within");
  VerdictTally both, yellow, all_red, collision, out78;
  std::array<VerdictTally, 2> green;
  std::array<RoadState, 2> roads;
  // The first wait for green counts from the start of the run.
  roads[0].wait_from = roads[1].wait_from = run.start;
  bool all_red_now = false;
  double all_red_from = 0;
  Interval last_all_red;
  bool car_passed = false;
  int lamps = 0;

  // A green or yellow lit beside the reds spoils the all red; bits 6 and 7 play no part.
  auto all_red_of = [](int b) { return kRoads[0].Red(b) && kRoads[1].Red(b) && !kRoads[0].Go(b) && !kRoads[1].Go(b); };

  for (const Event& e : run.events) {
    if (e.kind == "collision") collision.Fail(e.t, "車が衝突した");
    if (e.kind == "car" && e.args.size() >= 3 && e.args[2] == "pass") car_passed = true;
    if (e.kind == "refused" && e.args.size() >= 2 && e.args[0] == "output") {
      out78.Fail(e.t, "出力" + e.args[1] + "を使った");
    }
    // From here on just writes to port 40 matter; the value is hex text.
    if (e.kind != "out" || e.args.size() < 2 || e.args[0] != "40") continue;
    const int before = lamps;
    lamps = static_cast<int>(std::strtol(e.args[1].c_str(), nullptr, 16));
    const double t = e.t;
    if ((lamps & 0xC0) != 0) out78.Fail(t, "出力７・８を使った");

    if (kRoads[0].Go(lamps) && kRoads[1].Go(lamps)) both.Fail(t, "南北と東西が同時に青（黄）になった");

    const bool all_red_after = all_red_of(lamps);
    // Must come before the road loop: the write that lights a green also ends the all red, and the
    // loop reads its length from last_all_red.
    if (all_red_now && !all_red_after) last_all_red = {all_red_from, t};
    if (!all_red_now && all_red_after) all_red_from = t;
    all_red_now = all_red_after;

    for (int d = 0; d < 2; ++d) {
      const Road& road = kRoads[static_cast<std::size_t>(d)];
      RoadState& s = roads[static_cast<std::size_t>(d)];
      const RoadState& other = roads[static_cast<std::size_t>(1 - d)];
      const Road& other_road = kRoads[static_cast<std::size_t>(1 - d)];
      const std::string name = road.name;

      if (!road.Yellow(before) && road.Yellow(lamps)) s.yellow_on = t;
      if (road.Yellow(before) && !road.Yellow(lamps)) {
        s.last_yellow = {s.yellow_on, t};
        s.yellow_on = -1;
      }
      if (road.Green(before) && !road.Green(lamps)) s.green_off = t;
      // Going from green to yellow in a single write keeps Go true. With two writes it drops
      // briefly, and the later end of the yellow then overwrites this time.
      if (road.Go(before) && !road.Go(lamps)) s.go_off = t;

      // Green turns on: the other road had its all red first, and the wait was short enough.
      if (!road.Green(before) && road.Green(lamps)) {
        // The first green of a run needs no all red before it. If one write lights both greens
        // first, road 0 is handled first and its ever_go lets road 1 fail here.
        if (other.ever_go) {
          if (other_road.Go(lamps)) {
            all_red.Fail(t, std::string(other_road.name) + "がまだ青（黄）なのに" + name + "が青になった");
          } else if (!last_all_red.Valid() || last_all_red.to < other.go_off - slack) {
            all_red.Fail(t, "全部赤の時間がないまま" + name + "が青になった");
          } else if (last_all_red.to - last_all_red.from < all_red_min - 1e-6) {
            all_red.Fail(t, "全部赤が" + Seconds(last_all_red.to - last_all_red.from) + "秒しかないまま" + name + "が青になった");
          } else {
            all_red.Pass();
          }
        }
        // In a cycle of 10 s green, 3 s yellow and 2 s all red per road, the wait is 3 + 2 + 10 +
        // 3 + 2 = 20 s, well within 60. The 1e-6 absorbs rounding.
        if (t - s.wait_from <= green_within + 1e-6) {
          green[static_cast<std::size_t>(d)].Pass();
        } else {
          green[static_cast<std::size_t>(d)].Fail(s.wait_from + green_within,
                                                  name + "が" + Seconds(green_within) + "秒たっても青にならない");
        }
      }
      if (road.Green(before) && !road.Green(lamps)) s.wait_from = t;
      if (road.Green(lamps)) s.green_since_red = true;
      if (road.Go(lamps)) s.ever_go = true;

      // Red turns on after a green: a yellow of its own came between.
      if (!road.Red(before) && road.Red(lamps) && s.green_since_red) {
        // The yellow may still be lit when the red comes on; it is then measured up to now.
        const Interval y = s.yellow_on >= 0 ? Interval{s.yellow_on, t} : s.last_yellow;
        if (road.Green(lamps)) {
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
    }
  }

  for (int d = 0; d < 2; ++d) {
    const RoadState& s = roads[static_cast<std::size_t>(d)];
    // A road still waiting at the end gave no green to judge in the loop, so its overdue wait is
    // failed here, at the deadline.
    if (!kRoads[static_cast<std::size_t>(d)].Green(lamps) && run.end - s.wait_from >= green_within) {
      green[static_cast<std::size_t>(d)].Fail(s.wait_from + green_within,
                                              std::string(kRoads[static_cast<std::size_t>(d)].name) + "が" +
                                                  Seconds(green_within) + "秒たっても青にならない");
    }
  }
  // Holds just when both roads have had a turn. A failure noted earlier outlasts this Pass.
  if (roads[0].ever_go && roads[1].ever_go) both.Pass();
  if (run.ending != Ending::kAccident && (car_passed || run.ending == Ending::kTimeUp)) collision.Pass();
  out78.Pass();

  // Each road must have had its green for the check to pass.
  VerdictTally green_both;
  for (const VerdictTally& g : green) {
    if (g.failed) green_both.Fail(g.failure.time, g.failure.what);
  }
  // One road's green is not enough: if the other never had one and the run was too short to fail
  // it, the check stays not reached.
  if (green[0].passed && green[1].passed) green_both.Pass();

  // Same order as ChecklistOf, which also leaves out the collision check for PLANT3; readers match
  // verdicts to checks by position.
  std::vector<Verdict> out = {both.Result(), yellow.Result(), all_red.Result(), green_both.Result()};
  if (run.plant == 4) out.push_back(collision.Result());
  out.push_back(out78.Result());
  return out;
}

}  // namespace check
