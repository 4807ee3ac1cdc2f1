/*
 * Runs a saved program on a headless machine and turns its trace into the RunRecord that the
 * checks judge. RunSavedProgram writes the hand-over file, plays the keys from RunScript and gives
 * the trace to RecordOfRun, which shifts the times, cuts the events at the run's end and settles
 * how it ended. A trace from elsewhere can enter at RecordOfRun with its own origin. Steps are
 * used at indices 1 to 20.
 */
#include "tools/check/run_record.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/host/headless_backend.h"
#include "platform/host/headless_script.h"
#include "platform/machine/clock.h"
#include "platform/machine/control.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_core.h"
#include "plants/frame/run_plant.h"
#include "plants/plant_table.h"

namespace check {

namespace {

constexpr std::uintmax_t kProgramLimit = 1u << 20;  // a saved program is 20 short lines

// Default stream format: six significant digits and no trailing zeros, so 600 and 7.5 stay as they
// are, while a million becomes 1e+06.
std::string Num(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string HandOverBytes(const StepTexts& steps, const std::string& sjis_name) {
  std::string bytes;
  auto line = [&](const std::string& text) { bytes += text + "\r\n"; };
  for (int i = 1; i <= 20; ++i) line(steps[static_cast<std::size_t>(i)]);
  line(sjis_name);
  line("LOG=OFF");
  line("");
  line("00:00:00");
  line(" 0 ");
  line(" 1500 ");
  line("");
  return bytes;
}

}  // namespace

// A missing argument and one that is not a number both read as 0; callers that must tell them
// apart check args.size() first.
int Event::Arg(std::size_t i) const { return i < args.size() ? std::atoi(args[i].c_str()) : 0; }

StepTexts ReadSavedProgram(const std::filesystem::path& file) {
  std::error_code ec;
  // With the error code neither call throws: a missing file is simply not regular, and a failed
  // size query returns the largest value, which exceeds the limit.
  if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > kProgramLimit) {
    throw std::runtime_error("not a saved program: " + file.string());
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  StepTexts steps{};
  std::string line;
  for (int i = 1; i <= 20 && std::getline(in, line); ++i) {
    // getline stops at LF, so the CR of a CR LF ending would otherwise stay in the step's text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    steps[static_cast<std::size_t>(i)] = line;
  }
  return steps;
}

std::string RunScript(int plant, double minutes, const MatPattern& mat) {
  const double total = minutes * 60;
  // An interval of zero or less has to leave here, as the loop below would never advance.
  if (plant != 1 || mat.every <= 0) return "WAIT " + Num(total) + "\n";
  std::string script;
  double t = 0;
  // First 10, every 60, stand 5 and a total of 120 s give waits of 10, 5 (shift down), 55, 5
  // (shift down) and 45, which add up to 120. A stand running past the end is cut there.
  for (double on = mat.first; on < total; on += mat.every) {
    const double off = std::min(on + mat.stand, total);
    script += "WAIT " + Num(on - t) + "\nSHIFT-DOWN\nWAIT " + Num(off - on) + "\nSHIFT-UP\n";
    t = off;
  }
  if (t < total) script += "WAIT " + Num(total - t) + "\n";
  return script;
}

std::vector<Event> ParseTrace(const std::vector<std::string>& lines) {
  std::vector<Event> events;
  events.reserve(lines.size());
  for (const std::string& line : lines) {
    std::istringstream in(line);
    Event e;
    // A line that does not begin with a time and a kind is skipped, so there may be fewer events
    // than lines.
    if (!(in >> e.t >> e.kind)) continue;
    for (std::string a; in >> a;) e.args.push_back(a);
    events.push_back(std::move(e));
  }
  return events;
}

namespace {

// The run is over at a refusal, an accident or ESC; the events after it are
// the plant's own ending.
Ending StopOf(const Event& e) {
  if (e.kind == "refused") return Ending::kRefused;
  if (e.kind == "strike" || e.kind == "collision" || e.kind == "accident") return Ending::kAccident;
  if (e.kind == "esc") return Ending::kStopped;
  return Ending::kTimeUp;
}

}  // namespace

RunRecord RecordOfRun(int plant, const StepTexts& steps, double until, const std::vector<std::string>& trace,
                      bool returned, double origin) {
  RunRecord r;
  r.plant = plant;
  r.minutes = until / 60;
  r.steps = steps;
  r.end = until;
  std::vector<Event> kept;
  bool started = false;
  for (Event& e : ParseTrace(trace)) {
    e.t -= origin;
    // Leaving at the first late event relies on the trace being in time order.
    if (e.t > r.end) break;
    if (e.kind == "step") {
      if (!started) r.start = e.t;
      started = true;
      r.stop_step = e.Arg(0);
    }
    r.ending = StopOf(e);
    kept.push_back(std::move(e));
    if (r.ending != Ending::kTimeUp) {
      // The stopping event is kept, so the checks can see it, and its time becomes the run's end.
      r.end = kept.back().t;
      break;
    }
  }
  // The program's end: its last "out 40 00" only switches the plant off.
  if (r.ending == Ending::kTimeUp && returned) {
    r.ending = Ending::kEnded;
    if (!kept.empty() && kept.back().kind == "out") kept.pop_back();
    // The end moves back to the last event left; with none left it is the start.
    r.end = kept.empty() ? r.start : kept.back().t;
  }
  r.events = std::move(kept);
  return r;
}

RunRecord RunSavedProgram(int plant, const StepTexts& steps, const std::string& sjis_name, double minutes,
                          const MatPattern& mat, const std::filesystem::path& work_dir) {
  {
    // The enclosing block closes the stream, so the file is complete on disk before the machine
    // starts.
    const std::filesystem::path hand_over = work_dir / "RIKORO$$";
    std::ofstream out(hand_over, std::ios::binary | std::ios::trunc);
    out << HandOverBytes(steps, sjis_name);
    if (!out) throw std::runtime_error("cannot write " + hand_over.string());
  }
  platform::Machine m(platform::MakeHeadlessBackend(platform::ParseKeyScript(RunScript(plant, minutes, mat))));
  platform::MachineSettings s;
  // Every lookup finds nothing, so the host's environment cannot alter a verdict.
  s.env = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  s.cwd = work_dir.string();
  s.clock_start = platform::ParseCivilTime("2026-04-01 09:00:00");
  s.printer_file_default = false;
  platform::ConfigureMachine(m, std::move(s));

  plants::Plant p;
  p.Number = plant;
  p.Hooks = plants::HooksOf(plant);
  bool returned = false;
  try {
    // The plant may leave by exception: a request to start another program counts as returned, a
    // request to end does not. Other exceptions go on to the caller.
    plants::RunPlant(p, m);
  } catch (const platform::StartProgramRequest&) {
    returned = true;
  } catch (const platform::EndProgramRequest&) {
  }
  return RecordOfRun(plant, steps, minutes * 60, m.Core().trace, returned);
}

}  // namespace check
