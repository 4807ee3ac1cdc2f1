/*
 * Judges the run that just ended from the machine's own trace, draws a mark, the check's text and
 * the finding for each check, and waits for a key. The run's trace lines are shifted to start at
 * zero, made into a RunRecord and passed to Judge. Checks and verdicts are paired by index, so
 * both must come from the same plant and limits.
 */
#include "tools/check/run_checklist.h"

#include <string>
#include <vector>

#include "common/program_files.h"
#include "platform/text/sjis.h"
#include "platform/machine/clock.h"
#include "platform/machine/machine_core.h"
#include "tools/check/checklist.h"
#include "tools/check/run_record.h"
#include "tools/check/verdict_tally.h"

namespace check {

namespace {

// The texts fit one row from column 6.
std::string Row(const std::string& utf8) { return std::string(sjis::CutAt(sjis::Sjis(utf8), 74)); }

}  // namespace

void ShowRunChecklist(platform::Machine& m, int plant, std::size_t trace_from) {
  if (m.Environ("RIKORO_CHECKLIST") != "on") return;
  StepTexts steps{};
  try {
    steps = ReadHandOver(m).Steps;
  } catch (const platform::DosError&) {
    // Without the program the steps are blank; the verdicts stand.
  }
  const std::vector<std::string>& trace = m.Core().trace;
  // The clamp turns a start beyond the trace into an empty list instead of an invalid range.
  const std::vector<std::string> lines(trace.begin() + static_cast<std::ptrdiff_t>(std::min(trace_from, trace.size())),
                                       trace.end());
  // Times from the simulator's start, as the pupil saw the run.
  const double now = platform::NowSeconds(m.Core().clock);
  // Only the first line is parsed, to find the origin: first event at 125 s and now at 185 s make
  // a run of 60 s. Without a readable first line the origin is now and the length zero.
  const std::vector<Event> first = ParseTrace({lines.empty() ? std::string() : lines.front()});
  const double origin = first.empty() ? now : first.front().t;
  // `true` says that the plant came back by itself, so a run without refusal, accident or ESC is
  // recorded as ended, not as out of time.
  const RunRecord run = RecordOfRun(plant, steps, now - origin, lines, true, origin);
  const Limits limits = DefaultLimits();
  const std::vector<Check> checks = ChecklistOf(plant, limits);
  const std::vector<Verdict> verdicts = Judge(run, limits);

  m.ClearScreen();
  m.FillBox(0, 0, 639, 15, 2);
  const Outcome overall = Overall(verdicts);
  const std::string total = overall == Outcome::kPass ? "○合格" : overall == Outcome::kFail ? "×不合格" : "－未到達";
  m.PrintAt(1, 3, 0, Row("動作チェック  PLANT" + std::to_string(plant) + "  " + EndingJa(run) + "  総合 " + total));
  for (std::size_t i = 0; i < checks.size() && i < verdicts.size(); ++i) {
    // Two text rows and a blank one per check: the first uses rows 3 and 4, the sixth 18 and 19,
    // clear of the prompt on row 23.
    const int row = 3 + 3 * static_cast<int>(i);
    const Verdict& v = verdicts[i];
    const char* mark = v.outcome == Outcome::kPass ? "○" : v.outcome == Outcome::kFail ? "×" : "－";
    const int colour = v.outcome == Outcome::kPass ? 2 : v.outcome == Outcome::kFail ? 4 : 7;
    m.PrintAt(row, 3, colour, sjis::Sjis(mark));
    m.PrintAt(row, 6, 7, Row(checks[i].ja));
    const std::string said = v.outcome == Outcome::kPass         ? "合格"
                             : v.outcome == Outcome::kNotReached ? "未到達：" + v.what
                                                                 : FailureText(v);
    m.PrintAt(row + 1, 6, colour == 7 ? 7 : 6, Row(said));
  }
  m.PrintAt(23, 27, 7, sjis::Sjis("何かキーを押してください。"));
  while (m.InkeyIdle().empty()) {
  }
}

}  // namespace check
