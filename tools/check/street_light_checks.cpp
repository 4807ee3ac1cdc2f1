// The street light's checklist (PLANT7, PLANT8) from the light readings,
// the lamps and the refusals of a run.
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/check/checklist.h"
#include "tools/check/verdict_tally.h"

namespace check {

namespace {

// One lamp as the run switched it.
struct Lamp {
  int on = 0;
  // Stays -1 until the lamp's first switch, which therefore has no earlier one to be measured
  // against.
  double switched = -1;  // its last switch
};

// A stretch of dark (or of daylight) and what the lamps owe in it.
struct Stretch {
  double from = -1;  // -1 while the light is not in it
  // Set once the deadline has been judged; from then on a wrong lamp counts from the time it is
  // seen.
  bool settled = false;
};

struct StreetLightJudge {
  const RunRecord& run;
  int lamps;
  double dark_below;
  double day_above;
  double within;
  double flicker_min;
  VerdictTally dark_on{"暗くなっても街灯をつけない"};
  VerdictTally day_off{"明るくなっても街灯を消さない"};
  VerdictTally steady{"街灯を切り替えない"};
  // Needs no text of its own: Finish passes it, so only a refused output can fail it.
  VerdictTally outputs{""};
  std::array<Lamp, 3> lamp;
  Stretch dark, day;
  double level = 5;

  StreetLightJudge(const RunRecord& r, const Limits& limits)
      : run(r),
        lamps(r.plant == 8 ? 2 : 1),
        dark_below(limits.at("dark_below")),
        day_above(limits.at("day_above")),
        within(limits.at("lamp_within")),
        flicker_min(limits.at("flicker_min")) {}

  bool All(int on) const {
    for (int k = 1; k <= lamps; ++k) {
      if (lamp[static_cast<std::size_t>(k)].on != on) return false;
    }
    return true;
  }

  // The lamps owe `on` once the stretch has lasted `within`, and keep it.
  void Owe(Stretch& s, VerdictTally& tally, int on, double t, const std::string& what) {
    if (s.from < 0 || t < s.from + within) return;
    if (!All(on)) {
      // The first judging dates the failure at the deadline, not at the event that showed it: dark
      // from 10 s with 2 s allowed and the next event at 15 s fails at 12 s.
      tally.Fail(s.settled ? t : s.from + within, what);
    } else if (!s.settled) {
      tally.Pass();
    }
    // One stretch gives at most one pass, however many events fall in it.
    s.settled = true;
  }

  void Until(double t) {
    Owe(dark, dark_on, 1, t, "暗い（" + Decimal(dark_below) + "V未満）のに街灯がついていない");
    Owe(day, day_off, 0, t, "明るい（" + Decimal(day_above) + "V以上）のに街灯がついている");
  }

  // The time up to the event is judged with the lamps and light as they were, then the event is
  // applied and judged too, so a lamp going out in a settled dark stretch fails at that moment.
  void OnEvent(const Event& e) {
    Until(e.t);
    // Arg returns an int, which would lose the fraction of a voltage.
    if (e.kind == "light" && !e.args.empty()) OnLevel(e.t, std::strtod(e.args[0].c_str(), nullptr));
    if (e.kind == "lamp" && e.args.size() >= 2) OnLamp(e.t, e.Arg(0), e.Arg(1));
    if (e.kind == "refused" && e.args.size() >= 2 && e.args[0] == "output") outputs.Fail(e.t, "出力" + e.args[1] + "を使った");
    Until(e.t);
  }

  void OnLevel(double t, double now) {
    level = now;
    // Between the limits it is neither: with 2 and 3 V, a reading of 2.5 V clears both stretches
    // and the lamps owe nothing.
    const bool is_dark = level < dark_below - 1e-9, is_day = level >= day_above - 1e-9;
    // Further dark readings keep the first start, so they do not push the deadline back.
    if (is_dark && dark.from < 0) dark = {t, false};
    if (!is_dark) dark = {};
    if (is_day && day.from < 0) day = {t, false};
    if (!is_day) day = {};
  }

  void OnLamp(double t, int k, int on) {
    if (k < 1 || k > 2) return;
    Lamp& l = lamp[static_cast<std::size_t>(k)];
    // A repeated state is no switch and must not move the time the flicker is measured from.
    if (on == l.on) return;
    if (l.switched >= 0 && t - l.switched < flicker_min - 1e-6) {
      steady.Fail(t, "街灯" + std::to_string(k) + "が" + Seconds(t - l.switched) + "秒でまた切り替わった（ちらつき）");
    } else {
      steady.Pass();
    }
    l.on = on;
    l.switched = t;
  }

  void Finish() {
    // Catches a deadline that passed after the last event.
    Until(run.end);
    outputs.Pass();
  }
};

}  // namespace

std::vector<Check> StreetLightChecklist(int plant, const Limits& limits) {
  const std::string dark = Decimal(limits.at("dark_below"));
  const std::string day = Decimal(limits.at("day_above"));
  const std::string within = Decimal(limits.at("lamp_within"));
  const std::string flicker = Decimal(limits.at("flicker_min"));
  return {
      {"dark_on", "暗く（" + dark + "V未満）なって" + within + "秒以内に街灯がつく",
       "The lamps are on within " + within + " s of the light falling below " + dark + " V"},
      {"day_off", "明るく（" + day + "V以上）なって" + within + "秒以内に街灯が消える",
       "The lamps are off within " + within + " s of the light reaching " + day + " V"},
      {"flicker", "街灯がちらつかない（" + flicker + "秒以内にまた切り替わらない）",
       "No flicker: a lamp never switches again within " + flicker + " s"},
      plant == 8 ? Check{"out38", "出力３〜８を使わない", "Outputs 3 to 8 are never used"}
                 : Check{"out28", "出力２〜８を使わない", "Outputs 2 to 8 are never used"},
  };
}

std::vector<Verdict> JudgeStreetLight(const RunRecord& run, const Limits& limits) {
  StreetLightJudge j(run, limits);
  for (const Event& e : run.events) j.OnEvent(e);
  j.Finish();
  return {j.dark_on.Result(run), j.day_off.Result(run), j.steady.Result(run), j.outputs.Result(run)};
}

}  // namespace check
