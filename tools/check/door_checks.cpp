// The sensor door's checklist (PLANT1, PLANT2) from the door, mat, pass and
// strike events of a run.
#include <algorithm>
#include <iterator>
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

  // The moves are in time order: a day's run has a million of them.
  int DoorAt(double t) const {
    const auto after = std::upper_bound(moves.begin(), moves.end(), t, [](double v, const DoorMove& m) { return v < m.t; });
    return after == moves.begin() ? 0 : std::prev(after)->pos;
  }
  // The first move in [from, to] that `is` says is one.
  template <typename Is>
  const DoorMove* FirstMove(double from, double to, Is is) const {
    auto m = std::lower_bound(moves.begin(), moves.end(), from, [](const DoorMove& d, double v) { return d.t < v; });
    for (; m != moves.end() && m->t <= to; ++m) {
      if (is(*m)) return &*m;
    }
    return nullptr;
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

struct DoorJudge {
  const RunRecord& run;
  const Limits& limits;
  DoorHistory h = HistoryOf(run);
  VerdictTally strike{"人がドアを通るところまで動かない"};
  VerdictTally opens{"人がマットに乗ってもドアが開かない"};
  VerdictTally stays{"人がマットにいる間ドアが開いていない"};
  VerdictTally closes{"ドアが閉まるところまで動かない"};
  VerdictTally passes{"人がドアを通れない"};
  double longest_free = 0;       // the longest time the mat was free after a visit
  bool stayed_open_free = false; // the door stayed open through a time the mat was free

  // Who reaches the doorway: PLANT2's people, PLANT1's scripted person.
  void JudgeDoorway() {
    if (run.plant == 2) {
      for (const Event& e : run.events) {
        if (e.kind == "pass") Through();
        if (e.kind == "strike") Struck(e.t, "人がドアに頭をぶつけた", e.Arg(1));
      }
      return;
    }
    for (const MatVisit& v : h.visits) {
      const double at = v.on + limits.at("doorway_after");
      if (at > run.end) continue;
      const int pos = h.DoorAt(at);
      if (pos > kHeadClearance) {
        Through();
      } else {
        Struck(at, "ドアの前に来た人が頭をぶつけた", pos);
      }
    }
  }
  void Through() {
    strike.Pass();
    passes.Pass();
  }
  void Struck(double t, const std::string& what, int pos) {
    strike.Fail(t, what + Pos(pos));
    passes.Fail(t, "人がドアを通れなかった" + Pos(pos));
  }

  // Opens: a move towards open within the limit, unless it is open already.
  bool JudgeOpens(const MatVisit& v) {
    const double open_by = v.on + limits.at("open_within");
    const bool opened = h.DoorAt(v.on) >= kDoorOpen ||
                        h.FirstMove(v.on, open_by, [](const DoorMove& m) { return m.Opening(); }) != nullptr;
    if (opened) {
      opens.Pass();
    } else if (open_by <= run.end) {
      opens.Fail(open_by, "マットに乗って" + Seconds(limits.at("open_within")) + "秒たってもドアが開き始めない" +
                              Pos(h.DoorAt(open_by)));
    }
    return opened;
  }

  // Stays open: no move towards closed while the mat is taken (after the time
  // the door is given to start opening), but a door that opens again within
  // `reopen_within` of starting to close only hesitated.
  void JudgeStays(const MatVisit& v, bool opened) {
    const double open_by = v.on + limits.at("open_within");
    const double reopen = limits.at("reopen_within");
    for (double from = open_by;;) {
      const DoorMove* closing = h.FirstMove(from, v.off, [&](const DoorMove& m) { return m.t > open_by && m.Closing(); });
      if (closing == nullptr) break;
      const DoorMove* again = h.FirstMove(closing->t, closing->t + reopen, [](const DoorMove& m) { return m.Opening(); });
      if (again == nullptr) {
        stays.Fail(closing->t, "人がマットにいるのにドアが閉まり始めた" + Pos(closing->pos));
        return;
      }
      from = again->t;
    }
    if (v.off <= open_by) return;
    if (opened) {
      stays.Pass();
    } else {
      stays.Fail(open_by, "人がマットにいるのにドアが閉まったまま" + Pos(h.DoorAt(open_by)));
    }
  }

  // Closes: closed within the limit after the mat is free, unless someone
  // steps on again first. A time free shorter than the limit shows at least
  // whether the door starts to close.
  void JudgeCloses(const MatVisit& v, double next_on) {
    if (!v.left) return;
    const double close_within = limits.at("close_within");
    const double close_by = v.off + close_within;
    const double free_until = std::min(next_on, run.end);
    const double window_end = std::min(close_by, free_until);
    const bool closed = h.DoorAt(v.off) == 0 ||
                        h.FirstMove(v.off, window_end, [](const DoorMove& m) { return m.pos == 0; }) != nullptr;
    if (closed) {
      closes.Pass();
    } else if (window_end >= close_by) {
      closes.Fail(close_by, "マットが空いて" + Seconds(close_within) + "秒たってもドアが閉まらない" + Pos(h.DoorAt(close_by)));
    } else if (free_until < run.end) {
      longest_free = std::max(longest_free, free_until - v.off);
      if (h.FirstMove(v.off, free_until, [](const DoorMove& m) { return m.Closing(); }) != nullptr) {
        closes.Pass();
      } else {
        stayed_open_free = true;
      }
    }
  }

  // What the run left open at its end.
  void Finish() {
    const bool taken = !h.visits.empty() && !h.visits.back().left;
    if (h.visits.empty()) {
      for (VerdictTally* t : {&strike, &opens, &stays, &closes, &passes}) t->Unreached("人がマットに乗らなかった");
    }
    if (!closes.passed() && !closes.failed() && stayed_open_free) {
      // The plant never left the mat free for the whole limit, and the door
      // never even started to close in the times it was free.
      closes.Fail(run.end, "マットが空いても一度もドアが閉まり始めなかった（空いたのは長くて" + Seconds(longest_free) + "秒）");
    }
    if (!h.visits.empty() && !stayed_open_free) closes.Unreached("マットが空かなかった");
    opens.Owe("次の人が来てもドアが開かない");
    passes.Owe("次の人がドアを通れない");
    if (taken) stays.Owe("人がマットにいるのにドアが止まった");
    if (h.DoorAt(run.end) > 0) closes.Owe("ドアが開いたまま");
  }
};

}  // namespace

std::vector<Verdict> JudgeDoor(const RunRecord& run, const Limits& limits) {
  DoorJudge j{run, limits};
  j.JudgeDoorway();
  for (std::size_t i = 0; i < j.h.visits.size(); ++i) {
    const MatVisit& v = j.h.visits[i];
    j.JudgeStays(v, j.JudgeOpens(v));
    j.JudgeCloses(v, i + 1 < j.h.visits.size() ? j.h.visits[i + 1].on : run.end);
  }
  j.Finish();
  return {j.strike.Result(run), j.opens.Result(run), j.stays.Result(run), j.closes.Result(run), j.passes.Result(run)};
}

}  // namespace check
