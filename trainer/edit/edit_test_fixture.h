#pragma once
// A headless machine in a temp directory holding a small RIKORO.DAT.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"
#include "trainer/shell/trainer.h"

inline std::string S(const char* utf8) { return sjis::Sjis(utf8); }

// The small menu file most tests use (UTF-8 here, Shift-JIS on disk).
inline std::vector<std::string> SmallDat() {
  std::vector<std::string> lines = {
      "F01", "出力  1　ON", "出力　1　OFF", "出力  2　ON", "/",
      "F02", "時間　 5秒待つ", "/",
      "F03", "ｶｳﾝﾀ  1回", "ｶｳﾝﾀ  2回", "/",
      "F04", "飛べ→ 1へ", "飛べ→ 2へ", "飛べ→ 3へ", "/",
      "F05A", "入力2.5V以上", "入力3.0V未満", "/",
      "F05B", "入力 ON  ", "入力 OFF ", "/",
  };
  for (const char* tag : {"F08", "F16", "F17"}) {
    lines.push_back(tag);
    for (int n = 1; n <= 20; ++n) lines.push_back((n < 10 ? " " : "") + std::to_string(n) + " 行目");
    lines.push_back("/");
  }
  return lines;
}

struct EditFixture {
  std::string dir = platform::testing::MakeTempDir();
  Trainer t;
  std::unique_ptr<platform::Machine> m;

  void WriteDat(const std::vector<std::string>& utf8_lines, bool last_line_end = true) const {
    std::ofstream out(dir + "/RIKORO.DAT", std::ios::binary | std::ios::trunc);
    for (std::size_t i = 0; i < utf8_lines.size(); ++i) {
      out << sjis::Sjis(utf8_lines[i]);
      if (last_line_end || i + 1 < utf8_lines.size()) out << "\r\n";
    }
  }
  // Keys are one script item a line; each comes 0.2 virtual seconds after the
  // one before, when the screen before it is waiting for it.
  void Start(const std::string& keys) {
    platform::testing::HeadlessOptions options;
    std::string script;
    std::size_t start = 0;
    while (start < keys.size()) {
      std::size_t end = keys.find('\n', start);
      if (end == std::string::npos) end = keys.size();
      script += "WAIT 0.2\n" + keys.substr(start, end - start) + "\n";
      start = end + 1;
    }
    options.keys = script;
    options.snap_dir = dir + "/snap";
    std::filesystem::create_directories(options.snap_dir);
    options.cwd = dir;
    // Only this directory's RIKORO.DAT, never the one the build wrote.
    options.env["RIKORO_DATA"] = dir + "/no-such-dir";
    m = platform::testing::MakeHeadlessMachine(options);
  }
  // Tones of hz sounded so far.
  int Tones(int hz) const {
    const std::string mark = " tone " + std::to_string(hz) + " ";
    const auto& trace = m->Core().trace;
    return static_cast<int>(std::count_if(trace.begin(), trace.end(), [&](const std::string& line) {
      return line.find(mark) != std::string::npos;
    }));
  }
  // Row r of the text snapshot `name` (UTF-8, as the snapshot holds it).
  std::string SnapRow(const std::string& name, int r) const {
    return platform::testing::SnapRow(dir + "/snap", name, r);
  }
  // The program of steps 1..20 from UTF-8 texts ("" = empty step).
  void SetSteps(const std::vector<std::string>& utf8_steps) {
    for (std::size_t i = 1; i <= 20; ++i) t.Steps[i] = i <= utf8_steps.size() ? sjis::Sjis(utf8_steps[i - 1]) : "";
  }
  std::vector<std::string> StepsUtf8() const {
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= 20; ++i) out.push_back(sjis::Utf8(t.Steps[i]));
    return out;
  }
};
