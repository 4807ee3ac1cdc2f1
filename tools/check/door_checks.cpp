// The sensor door's checklist (PLANT1, PLANT2) from the door, mat, pass and
// strike events of a run.
#include <algorithm>
#include <vector>

#include "tools/check/checklist.h"
#include "tools/check/verdict_tally.h"

namespace check {

namespace {

constexpr int kDoorOpen = 48;
constexpr int kHeadClearance = 40;  // a person gets through a door open further than this

struct DoorMove {
  double t;
  int pos;
  int before;
  bool redrawn = false;  // drawn closed by PLANT2's restart, not moved by the program
  bool Opening() const { return !redrawn && pos > before; }
  bool Closing() const { return !redrawn && pos < before; }
};

struct MatVisit {
  double on;
  double off;  // run end when the mat was still taken
  bool left;   // the mat became free before the end
};

struct DoorHistory {
  std::vector<DoorMove> moves;
  std::vector<MatVisit> visits;

  int DoorAt(double t) const {
    int pos = 0;
    for (const DoorMove& m : moves) {
      if (m.t > t) break;
      pos = m.pos;
    }
    return pos;
  }
};

DoorHistory HistoryOf(const RunRecord& run) {
  DoorHistory h;
  int pos = 0;
  bool restarted = false;
  bool taken = false;
  for (const Event& e : run.events) {
    if (e.kind == "door") {
      h.moves.push_back({e.t, e.Arg(0), pos, restarted});
      pos = e.Arg(0);
      restarted = false;
    } else if (e.kind == "restart" && taken) {
      // Everyone leaves at a restart: that visit is not judged for closing.
      restarted = true;
      h.visits.back().off = e.t;
      taken = false;
    } else if (e.kind == "restart") {
      restarted = true;
    } else if (e.kind == "mat" && e.Arg(0) == 1) {
      h.visits.push_back({e.t, run.end, false});
      taken = true;
    } else if (e.kind == "mat" && taken) {
      h.visits.back().off = e.t;
      h.visits.back().left = true;
      taken = false;
    }
  }
  return h;
}

std::string Pos(int pos) { return "（ドアの開き " + std::to_string(pos) + "/48）"; }

}  // namespace

std::string Seconds(double t) {
  const long long tenths = static_cast<long long>(t * 10 + 0.5);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::vector<Verdict> JudgeDoor(const RunRecord& run, const Limits& limits) {
  const double open_within = limits.at("open_within");
  const double close_within = limits.at("close_within");
  const DoorHistory h = HistoryOf(run);
  VerdictTally strike, opens, stays, closes, passes;

  // Who reaches the doorway: PLANT2's people, PLANT1's scripted person.
  if (run.plant == 2) {
    for (const Event& e : run.events) {
      if (e.kind == "pass") {
        strike.Pass();
        passes.Pass();
      } else if (e.kind == "strike") {
        strike.Fail(e.t, "人がドアに頭をぶつけた" + Pos(e.Arg(1)));
        passes.Fail(e.t, "人がドアを通れなかった" + Pos(e.Arg(1)));
      }
    }
  } else {
    for (const MatVisit& v : h.visits) {
      const double at = v.on + limits.at("doorway_after");
      if (at > run.end) continue;
      const int pos = h.DoorAt(at);
      if (pos > kHeadClearance) {
        strike.Pass();
        passes.Pass();
      } else {
        strike.Fail(at, "ドアの前に来た人が頭をぶつけた" + Pos(pos));
        passes.Fail(at, "人がドアを通れなかった" + Pos(pos));
      }
    }
  }

  for (std::size_t i = 0; i < h.visits.size(); ++i) {
    const MatVisit& v = h.visits[i];
    // Opens: a move towards open within the limit, unless it is open already.
    const double open_by = v.on + open_within;
    const bool already_open = h.DoorAt(v.on) >= kDoorOpen;
    const bool moved = std::any_of(h.moves.begin(), h.moves.end(), [&](const DoorMove& m) {
      return m.t >= v.on && m.t <= open_by && m.Opening();
    });
    if (already_open || moved) {
      opens.Pass();
    } else if (open_by <= run.end) {
      opens.Fail(open_by, "マットに乗って" + Seconds(open_within) + "秒たってもドアが開き始めない" + Pos(h.DoorAt(open_by)));
    }

    // Stays open: no move towards closed while the mat is taken (after the
    // time the door is given to start opening).
    bool closed_on_person = false;
    for (const DoorMove& m : h.moves) {
      if (m.t > open_by && m.t <= v.off && m.Closing()) {
        stays.Fail(m.t, "人がマットにいるのにドアが閉まり始めた" + Pos(m.pos));
        closed_on_person = true;
        break;
      }
    }
    if (!closed_on_person && v.off > open_by && (already_open || moved)) stays.Pass();

    // Closes: closed within the limit after the mat is free, unless someone
    // steps on again first.
    if (!v.left) continue;
    const double next_on = i + 1 < h.visits.size() ? h.visits[i + 1].on : run.end;
    const double close_by = v.off + close_within;
    const double window_end = std::min({close_by, next_on, run.end});
    const bool closed = h.DoorAt(v.off) == 0 || std::any_of(h.moves.begin(), h.moves.end(), [&](const DoorMove& m) {
                          return m.t >= v.off && m.t <= window_end && m.pos == 0;
                        });
    if (closed) {
      closes.Pass();
    } else if (window_end >= close_by) {
      closes.Fail(close_by, "マットが空いて" + Seconds(close_within) + "秒たってもドアが閉まらない" + Pos(h.DoorAt(close_by)));
    }
  }
  return {strike.Result(), opens.Result(), stays.Result(), closes.Result(), passes.Result()};
}

}  // namespace check
