#pragma once
// A trainer with a program table on a headless machine, for the run tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/machine/control.h"
#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"
#include "platform/machine/text_plane.h"
#include "trainer/run/run_commands.h"
#include "trainer/shell/listing.h"
#include "trainer/shell/trainer.h"

namespace run_test {

inline std::string S(std::string_view utf8) { return sjis::Sjis(utf8); }

// Steps 1.. in order; the rest empty.
inline StepTexts Program(std::initializer_list<std::string_view> steps) {
  StepTexts out{};
  int i = 1;
  for (auto s : steps) out[i++] = S(s);
  return out;
}

// One traced event: time, name and arguments.
struct Event {
  double time = 0;
  std::string name;
  std::vector<std::string> args;
};

inline std::vector<Event> Events(const platform::Machine& m, std::string_view name) {
  std::vector<Event> out;
  for (const std::string& line : m.Core().trace) {
    std::istringstream in(line);
    Event e;
    in >> e.time >> e.name;
    if (e.name != name) continue;
    for (std::string a; in >> a;) e.args.push_back(a);
    out.push_back(e);
  }
  return out;
}

// The bytes written to a port, in order.
inline std::vector<int> PortWrites(const platform::Machine& m, int port) {
  std::vector<int> out;
  for (const Event& e : Events(m, "out")) {
    if (e.args.size() == 2 && std::stoi(e.args[0], nullptr, 16) == port) out.push_back(std::stoi(e.args[1], nullptr, 16));
  }
  return out;
}

// The frequencies of the tones played, in order.
inline std::vector<int> Tones(const platform::Machine& m) {
  std::vector<int> out;
  for (const Event& e : Events(m, "tone")) out.push_back(static_cast<int>(std::stod(e.args.at(0))));
  return out;
}

// Script items at absolute virtual times (seconds after the start).
struct Timed {
  double at;
  std::string item;
};
inline std::string Script(std::vector<Timed> items) {
  std::stable_sort(items.begin(), items.end(), [](const Timed& a, const Timed& b) { return a.at < b.at; });
  std::ostringstream out;
  double now = 0;
  for (const Timed& i : items) {
    if (i.at > now) out << "WAIT " << (i.at - now) << "\n";
    now = std::max(now, i.at);
    out << i.item << "\n";
  }
  return out.str();
}

// The screen as a trap handler saw it at one moment of the run.
struct Seen {
  double time;
  platform::TextPlane text;
  std::vector<std::uint8_t> pixels;
  std::string Row(int row, int col, int len) const { return sjis::Utf8(platform::TextRowBytes(text, row, col, len)); }
  bool Shows(int row, int col, std::string_view utf8) const {
    return Row(row, col, static_cast<int>(sjis::Sjis(utf8).size())) == utf8;
  }
  int Colour(int row, int col) const { return text.At(row, col).colour; }
  int Pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * platform::kScreenW + x]; }
};

// A look at the screen (the snapshot "look"), one every `step` seconds
// from `from` to `to`.
inline std::vector<Timed> Looks(double from, double to, double step) {
  std::vector<Timed> out;
  for (double at = from; at <= to + 1e-9; at += step) out.push_back({at, "SNAP look"});
  return out;
}

struct Bench {
  explicit Bench(std::string keys = {}, StepTexts steps = {}) {
    dir = platform::testing::MakeTempDir();
    platform::testing::HeadlessOptions o;
    // The script's end would end the run: keep the machine going.
    o.keys = keys + "WAIT 100000\n";
    o.cwd = dir;
    m = platform::testing::MakeHeadlessMachine(o);
    t.Steps = steps;
    t.LoopSpeed = 650;
  }
  // A saved program in the data directory (the cwd).
  void Save(std::string_view name, std::initializer_list<std::string_view> steps) {
    std::string bytes;
    for (auto s : steps) bytes += S(s) + "\r\n";
    m->WriteNewFile(S(name), bytes);
  }
  // Every look during the run records the screen in `seen`, with the
  // machine's time.
  void Watch() {
    // The hook runs inside a machine call: it reads the clock (the trace's
    // time), it makes no call of its own.
    m->Core().settings.on_snapshot = [this](std::string_view) {
      Seen s{platform::NowSeconds(m->Core().clock), m->Core().text,
             std::vector<std::uint8_t>(m->Core().graphics.pixels.begin(), m->Core().graphics.pixels.end())};
      seen.push_back(std::move(s));
    };
  }
  // The first look whose row shows `utf8` from column col; nullptr if none.
  const Seen* FirstShowing(int row, int col, std::string_view utf8) const {
    for (const Seen& s : seen) {
      if (s.Shows(row, col, utf8)) return &s;
    }
    return nullptr;
  }
  // The row (1..25) on which a look first shows `utf8` at column col; 0 if never.
  int RowShowing(int col, std::string_view utf8) const {
    const int len = static_cast<int>(sjis::Sjis(utf8).size());
    for (const Seen& s : seen) {
      for (int r = 1; r <= 25; ++r) {
        if (s.Row(r, col, len) == utf8) return r;
      }
    }
    return 0;
  }
  // From the main screen, as F7 finds it.
  void Run() {
    ShowListing(t, *m, 0);
    RunProgram(t, *m);
  }
  std::string Row(int row, int col, int len) const { return sjis::Utf8(m->TextAt(row, col, len)); }
  int Pixel(int x, int y) const { return m->Point(x, y); }

  std::string dir;
  std::vector<Seen> seen;
  std::unique_ptr<platform::Machine> m;
  Trainer t;
};

}  // namespace run_test
