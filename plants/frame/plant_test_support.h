#pragma once
// Running a simulator in-process on the headless machine, for the tests.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "plants/frame/plant.h"
#include "plants/frame/run_plant.h"
#include "plants/plant_table.h"
#include "platform/machine/control.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"
#include "platform/testkit/golden.h"

namespace plants {

namespace plant_test {

// Step texts with their numbers at the byte positions the frame reads.
inline std::string Two(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%2d", n);
  return buf;
}
inline std::string Jump(int target) { return "飛べ  " + Two(target); }
inline std::string Wait(int seconds) { return "時間  " + Two(seconds) + "秒"; }
inline std::string Counter(int count, int target) { return "ｶｳﾝﾀ " + Two(count) + "回" + Jump(target); }
inline std::string InputIs(bool on, int target) { return std::string(on ? "入力 ON  " : "入力 OFF ") + Jump(target); }
inline std::string On(int n) { return "出力  " + std::to_string(n) + "　ON"; }
inline std::string Off(int n) { return "出力　" + std::to_string(n) + "　OFF"; }

// The hand-over file as the trainer writes it, steps given in UTF-8.
inline std::string HandOverBytes(const std::vector<std::string>& steps_utf8, const std::string& name = "ﾃｽﾄ") {
  std::string bytes;
  auto line = [&](const std::string& sjis_text) { bytes += sjis_text + "\r\n"; };
  for (int i = 0; i < 20; ++i) line(i < static_cast<int>(steps_utf8.size()) ? sjis::Sjis(steps_utf8[i]) : "");
  line(sjis::Sjis(name));
  line("LOG=OFF");
  line(sjis::Sjis("＠ｼﾐｭﾚ1"));
  line("10:00:00");
  line(" 3 ");
  line(" 1523 ");
  line("-K 3");
  return bytes;
}

struct Run {
  Plant plant;
  std::unique_ptr<platform::Machine> m;
  std::string dir;
  bool returned = false;  // the simulator started the trainer
  std::string started;
};

// Runs PLANTn over `hand_over` (not written when empty) with the key script,
// until it starts the trainer or the script has run out.
inline Run RunPlantWith(int number, const std::string& hand_over, const std::string& keys,
                        const std::string& clock = platform::testing::HeadlessOptions{}.clock) {
  Run r;
  r.dir = platform::testing::MakeTempDir();
  if (!hand_over.empty()) platform::testing::WriteFile(r.dir + "/RIKORO$$", hand_over);
  platform::testing::HeadlessOptions options;
  options.keys = keys;
  options.cwd = r.dir;
  options.snap_dir = r.dir;
  options.clock = clock;
  r.m = platform::testing::MakeHeadlessMachine(options);
  r.plant.Number = number;
  r.plant.Hooks = HooksOf(number);
  try {
    RunPlant(r.plant, *r.m);
  } catch (const platform::StartProgramRequest& start) {
    r.returned = true;
    r.started = start.name;
  } catch (const platform::EndProgramRequest&) {
  }
  return r;
}

inline Run RunProgram(int number, const std::vector<std::string>& steps_utf8, const std::string& keys,
                      const std::string& clock = platform::testing::HeadlessOptions{}.clock) {
  return RunPlantWith(number, HandOverBytes(steps_utf8), keys, clock);
}

// The trace lines of one kind ("tone", "out"), without their times.
inline std::vector<std::string> Events(const platform::Machine& m, const std::string& kind) {
  std::vector<std::string> out;
  for (const std::string& line : m.Core().trace) {
    const std::size_t blank = line.find(' ');
    if (blank != std::string::npos && line.compare(blank + 1, kind.size() + 1, kind + " ") == 0) {
      out.push_back(line.substr(blank + 1));
    }
  }
  return out;
}

// Row `row` (1..25) of a text snapshot written by the key script's SNAP.
inline std::string SnapRow(const Run& r, const std::string& name, int row) {
  return platform::testing::SnapRow(r.dir, name, row);
}

// The screen where the key script of a run of `steps_utf8` in PLANTn ran
// out, against the golden dir/name: "" when it matches.
inline std::string MatchRunGolden(int number, const std::vector<std::string>& steps_utf8, const std::string& keys,
                                  const std::string& dir, const std::string& name) {
  const Run r = RunProgram(number, steps_utf8, keys);
  return platform::testing::MatchGolden(*r.m, platform::testing::GoldenDir(dir), name);
}

// The plant's events of a run (no "step", "out" or "tone" lines, nor the
// kinds in `left_out`), with their times, against the committed file
// dir/name.txt: "" when they match. A missing or different file gets
// name-actual.txt beside it.
inline std::string MatchTraceGolden(const platform::Machine& m, const std::string& dir, const std::string& name,
                                    const std::vector<std::string>& left_out = {}) {
  std::string text;
  for (const std::string& line : m.Core().trace) {
    const std::size_t blank = line.find(' ');
    const std::string what = blank == std::string::npos ? line : line.substr(blank + 1);
    const std::string kind = what.substr(0, what.find(' '));
    bool skip = kind == "step" || kind == "out" || kind == "tone";
    for (const std::string& k : left_out) skip = skip || kind == k;
    if (!skip) text += line + "\n";
  }
  const std::string path = platform::testing::GoldenDir(dir) + "/" + name + ".txt";
  std::ifstream in(path, std::ios::binary);
  const std::string want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in && want == text) return "";
  std::ofstream(platform::testing::GoldenDir(dir) + "/" + name + "-actual.txt", std::ios::binary) << text;
  return in ? "the events differ from " + path + " (see " + name + "-actual.txt)" : "no " + path + " yet";
}

inline std::string Text(const platform::Machine& m, int row, int col, int len) {
  return sjis::Utf8(m.TextAt(row, col, len));
}

}  // namespace plant_test

}  // namespace plants
