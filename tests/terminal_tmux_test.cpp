// The kit in a real terminal: the program host under tmux with
// RIKORO_VIDEO=terminal, driven by tmux's keys and read back from its
// screen. Skipped where tmux is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/testkit/headless_machine.h"
#include "tests/lights_program.h"

namespace {

using Screen = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

struct Shot {
  Screen text;
  Screen colours;
  const std::string& Row(int r) const { return text[static_cast<std::size_t>(r - 1)]; }
  bool Shows(const std::string& what) const {
    for (const std::string& row : text)
      if (row.find(what) != std::string::npos) return true;
    return false;
  }
};

// The kit under the sanitizers runs about four times slower: every wait on
// the real clock is scaled by it.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlow = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double kSlow = 4;
#else
constexpr double kSlow = 1;
#endif
#else
constexpr double kSlow = 1;
#endif

// How long the kit may take to answer one key on a loaded machine.
constexpr double kStepSeconds = 10 * kSlow;
// The first screen comes after the one-second speed calibration and the
// title's tones, on a loaded machine perhaps slowly.
constexpr double kStartSeconds = 20 * kSlow;
// The end title and its tones take about 3 s (13 s under the sanitizers).
constexpr double kEndSeconds = 30 * kSlow;
// A command puts the function keys back after its screen is drawn (and
// after its tone): a pupil's next key comes this long after the screen.
constexpr double kSettleSeconds = 1 * kSlow;

std::string Trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// One tmux server of its own (a socket named for the test) with one 80 x 25
// window, gone at the end of the test.
struct Tmux {
  std::string dir = platform::testing::MakeTempDir();
  std::string socket;

  explicit Tmux(const std::string& name) : socket("rikoro-test-" + std::to_string(::getpid()) + "-" + name) {}
  ~Tmux() { Run("kill-server"); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  std::string Command(const std::string& args) const {
    return "env -u TMUX LC_ALL=C.UTF-8 tmux -u -L '" + socket + "' -f /dev/null " + args;
  }
  int Run(const std::string& args) const { return std::system((Command(args) + " >/dev/null 2>&1").c_str()); }
  std::string Output(const std::string& args) const {
    std::unique_ptr<FILE, int (*)(FILE*)> p(::popen((Command(args) + " 2>/dev/null").c_str(), "r"), &::pclose);
    std::string out;
    if (!p) return out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p.get())) > 0;) out.append(buf, n);
    return out;
  }

  // Runs the trainer in the window's terminal, as a pupil would from a
  // shell: the terminal's settings are written before and after, and a
  // shell takes the terminal over when the trainer has ended. The trainer's
  // process id is in rikoro.pid, its trace in trace.txt.
  void StartTrainer() {
    std::ofstream(dir + "/run.sh") << "cd '" << dir << "'\n"
                                   << "stty -g > before.txt\n"
                                   << "env -u RIKORO_DATA -u rkdata -u RKDATA RIKORO_VIDEO=terminal RIKORO_TRACE=trace.txt"
                                   << " sh -c 'echo $$ > rikoro.pid; exec \"$0\"' '" << RIKORO_EXE << "'\n"
                                   << "echo \"rikoro ended $?\"\n"
                                   << "stty -g > after.txt\n"
                                   << "PS1='$ ' exec sh\n";
    ASSERT_EQ(Run("new-session -d -x 80 -y 25 \"sh '" + dir + "/run.sh'\""), 0);
  }

  void Keys(const std::string& keys) const { Run("send-keys " + keys); }

  // The 25 rows as text (a wide character once, trailing blanks dropped)
  // and with their colours as escape sequences.
  Shot Capture() const {
    Shot shot;
    std::istringstream text(Output("capture-pane -p"));
    for (std::string line; std::getline(text, line);) shot.text.push_back(Trimmed(line));
    std::istringstream colours(Output("capture-pane -p -e -N"));
    for (std::string line; std::getline(colours, line);) shot.colours.push_back(line);
    shot.text.resize(25);
    shot.colours.resize(25);
    return shot;
  }

  // Polls the screen until `ok` holds; false after `seconds`.
  bool WaitFor(const std::function<bool(const Shot&)>& ok, double seconds = kStepSeconds, Shot* last = nullptr) const {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      const Shot shot = Capture();
      if (last) *last = shot;
      if (ok(shot)) return true;
      if (Clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // Presses `keys` once, as a pupil does when the screen has settled, and
  // waits for `ok`: a key that did nothing is a fault the pupil would meet,
  // so it is never pressed again.
  bool Press(const std::string& keys, const std::function<bool(const Shot&)>& ok, double seconds = kStepSeconds) const {
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    Keys(keys);
    return WaitFor(ok, seconds);
  }
  bool WaitForText(int row, const std::string& text, double seconds = kStepSeconds) const {
    return WaitFor([&](const Shot& s) { return s.Row(row).find(text) != std::string::npos; }, seconds);
  }

  // Past the title to the main screen: a key ends the title's waits.
  void ToMainScreen() {
    ASSERT_TRUE(WaitForText(13, "Version 3.5H", kStartSeconds)) << Dump();
    Keys("Enter");
    ASSERT_TRUE(WaitForText(25, "保存")) << Dump();
  }

  // The trainer on its main screen with the lights program loaded (F9, Return).
  void StartWithLightsProgram() {
    WriteLightsProgram(dir + "/ｼﾝｺﾞｳ");
    StartTrainer();
    ToMainScreen();
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(Press("F9", [](const Shot& s) { return s.Shows("ｼﾝｺﾞｳ"); })) << Dump();
    ASSERT_TRUE(Press("Enter", [](const Shot& s) { return s.Row(1).find("ｼﾝｺﾞｳ") != std::string::npos; })) << Dump();
  }

  std::string Dump() const {
    std::string out = "screen:\n";
    for (const std::string& row : Capture().text) out += "|" + row + "\n";
    return out;
  }
};

// Colours of the cells in columns 1..last_col (and perhaps the column after,
// the right half of a wide character) of a row captured with escapes.
std::vector<std::pair<int, int>> CellColours(const std::string& row, int last_col) {
  std::vector<std::pair<int, int>> cells;  // foreground, background
  int fg = 7, bg = 0;
  for (std::size_t i = 0; i < row.size() && static_cast<int>(cells.size()) < last_col;) {
    if (row[i] == '\x1b' && i + 1 < row.size() && row[i + 1] == '[') {
      std::size_t j = i + 2;
      std::vector<int> params{0};
      for (; j < row.size() && (row[j] == ';' || (row[j] >= '0' && row[j] <= '9')); ++j)
        if (row[j] == ';') params.push_back(0);
        else params.back() = params.back() * 10 + (row[j] - '0');
      if (j < row.size() && row[j] == 'm')
        for (int p : params) {
          if (p == 0) fg = 7, bg = 0;
          if (p >= 30 && p <= 37) fg = p - 30;
          if (p >= 40 && p <= 47) bg = p - 40;
        }
      i = j + 1;
      continue;
    }
    const auto b = static_cast<unsigned char>(row[i]);
    const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    char32_t cp = n == 1 ? b : (b & (0x7F >> n));
    for (std::size_t k = 1; k < n && i + k < row.size(); ++k) cp = cp << 6 | (row[i + k] & 0x3F);
    i += n;
    const bool wide = (cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xFF01 && cp <= 0xFF60);
    for (int k = 0; k < (wide ? 2 : 1); ++k) cells.emplace_back(fg, bg);
  }
  return cells;
}

// A menu's bar stands on `row` (the first item) once that row's background
// at `col` differs from the next one's: only then do the cursor keys work.
bool BarOn(const Shot& s, int row, int col) {
  const auto here = CellColours(s.colours[static_cast<std::size_t>(row - 1)], col);
  const auto next = CellColours(s.colours[static_cast<std::size_t>(row)], col);
  const auto at = static_cast<std::size_t>(col - 1);
  return here.size() > at && next.size() > at && here[at].second != next[at].second;
}

// The trainer's main screen as the headless machine draws it.
Screen HeadlessMainScreen() {
  const std::string dir = platform::testing::MakeTempDir();
  std::ofstream(dir + "/keys.txt") << "WAIT 15\nSNAP main\n";
  const std::string command = "cd '" + dir + "' && env -u RIKORO_DATA -u rkdata -u RKDATA RIKORO_VIDEO=headless" +
                              " RIKORO_KEYS=keys.txt RIKORO_SNAP=snap '" + RIKORO_EXE + "' >run.log 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << platform::testing::ReadFile(dir + "/run.log");
  std::istringstream text(platform::testing::ReadFile(dir + "/snap/main.txt"));
  Screen rows;
  for (std::string line; std::getline(text, line);) rows.push_back(Trimmed(line));
  return rows;
}

TEST(TerminalTmux, MainScreenMenusAndQuitLeaveTheTerminalUsable) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const Screen headless = HeadlessMainScreen();
  ASSERT_EQ(headless.size(), 25U);

  Tmux t("main");
  t.StartTrainer();
  t.ToMainScreen();
  if (HasFatalFailure()) return;
  // Every row at the rows and columns of the headless snapshot.
  Shot shown;
  const bool same = t.WaitFor([&](const Shot& s) { return s.text == headless; }, kStepSeconds, &shown);
  for (std::size_t r = 0; r < 25 && !same; ++r) EXPECT_EQ(shown.text[r], headless[r]) << "row " << r + 1;

  // F1 opens the output menu; Down and Return store its second item as step 17.
  ASSERT_TRUE(t.Press("F1", [](const Shot& s) { return s.Row(3).rfind(" 出力  1　ON", 0) == 0 && BarOn(s, 3, 4); }))
      << t.Dump();
  ASSERT_TRUE(t.Press("Down", [](const Shot& s) { return BarOn(s, 4, 4); })) << t.Dump();
  ASSERT_TRUE(t.Press("Enter", [](const Shot& s) { return s.Row(19).find("17:出力　1　OFF") != std::string::npos; }))
      << t.Dump();

  // Shift+F9: the plant list, with the key row on its second page while it is open.
  ASSERT_TRUE(t.Press("S-F9", [](const Shot& s) {
    return s.Row(3).find("自動ドア　　初級") != std::string::npos && s.Row(25).find("ｼﾐｭﾚ") != std::string::npos;
  })) << t.Dump();
  // Esc alone, told from a sequence by its time-out.
  ASSERT_TRUE(t.Press("Escape", [](const Shot& s) {
    return s.Row(3).find("自動ドア") == std::string::npos && s.Row(25).find("保存") != std::string::npos;
  })) << t.Dump();

  // F6 asks whether to erase the program; CTRL+N says no and keeps it.
  ASSERT_TRUE(t.Press("F6", [](const Shot& s) { return s.Row(14).find("本当にこのプログラムを消去しますか") != std::string::npos; }))
      << t.Dump();
  ASSERT_TRUE(t.Press("C-n", [](const Shot& s) {
    return s.Row(14).find("本当に") == std::string::npos && s.Row(19).find("17:出力　1　OFF") != std::string::npos;
  })) << t.Dump();

  // STOP (Ctrl+C), then CTRL+Y to the question: the trainer ends after its end title.
  ASSERT_TRUE(t.Press("C-c", [](const Shot& s) { return s.Row(14).find("本当にﾘｺﾛ君を終了していいのですか") != std::string::npos; }))
      << t.Dump();
  ASSERT_TRUE(t.Press("C-y", [](const Shot& s) { return s.Shows("rikoro ended 0"); }, kEndSeconds)) << t.Dump();

  // The terminal is as it was: its settings, the main screen, the cursor;
  // a command typed into the shell is echoed and runs.
  EXPECT_EQ(platform::testing::ReadFile(t.dir + "/after.txt"), platform::testing::ReadFile(t.dir + "/before.txt"));
  EXPECT_EQ(t.Output("display -p '#{alternate_on} #{cursor_flag}'"), "0 1\n");
  t.Keys("-l 'echo \"ok $((6*7))\"'");
  t.Keys("Enter");
  EXPECT_TRUE(t.WaitFor([](const Shot& s) { return s.Shows("echo \"ok $((6*7))\"") && s.Shows("ok 42"); }))
      << t.Dump();
}

TEST(TerminalTmux, Plant3RunDrawsItsSignalHeadsInColour) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t("plant3");
  t.StartWithLightsProgram();
  if (HasFatalFailure()) return;

  // The plant list: the crossing, beginner level, one key at a time.
  ASSERT_TRUE(t.Press("S-F9", [](const Shot& s) {
    return s.Row(5).find("交差点　　　初級") != std::string::npos && BarOn(s, 3, 58);
  })) << t.Dump();
  for (int row : {4, 5}) ASSERT_TRUE(t.Press("Down", [row](const Shot& s) { return BarOn(s, row, 58); })) << t.Dump();
  ASSERT_TRUE(t.Press("Enter", [](const Shot& s) {
    return s.Row(1).find("交差点信号機【初級】シミュレーション実行中") != std::string::npos;
  })) << t.Dump();

  // The crossing (columns 1..50, below the title row) shows a lit green
  // lamp (cyan, ANSI 6) and a lit red one (ANSI 1) at the same time.
  auto lit = [](const Shot& s) {
    bool green = false, red = false;
    for (std::size_t r = 2; r < 24; ++r)
      for (const auto& [fg, bg] : CellColours(s.colours[r], 50)) {
        green = green || fg == 6 || bg == 6;
        red = red || fg == 1 || bg == 1;
      }
    return green && red;
  };
  EXPECT_TRUE(t.WaitFor(lit)) << t.Dump();
}

// SIGTERM in the middle of a run: every output goes off before the kit
// ends, and the terminal is given back as it was.
TEST(TerminalTmux, TermSignalDuringARunSwitchesTheOutputsOffAndGivesTheTerminalBack) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t("sigterm");
  t.StartWithLightsProgram();
  if (HasFatalFailure()) return;

  // The program cycles the lights for ever: wait until output 1 is on.
  auto traced = [&](const std::string& event) { return platform::testing::ReadFile(t.dir + "/trace.txt").find(event) != std::string::npos; };
  ASSERT_TRUE(t.Press("F7", [&](const Shot&) { return traced(" out 40 01"); })) << t.Dump();
  const std::string pid = platform::testing::ReadFile(t.dir + "/rikoro.pid");
  ASSERT_FALSE(pid.empty());
  ASSERT_EQ(std::system(("kill -TERM " + pid).c_str()), 0);
  ASSERT_TRUE(t.WaitFor([](const Shot& s) { return s.Shows("rikoro ended 143"); })) << t.Dump();

  // The last write to port 40h is 0, and the trace ends with the status.
  const std::string trace = platform::testing::ReadFile(t.dir + "/trace.txt");
  const std::size_t last_out = trace.rfind(" out 40 ");
  ASSERT_NE(last_out, std::string::npos);
  EXPECT_EQ(trace.substr(last_out, 11), " out 40 00\n");
  EXPECT_NE(trace.find(" end 143\n", last_out), std::string::npos) << trace.substr(last_out);
  EXPECT_EQ(platform::testing::ReadFile(t.dir + "/after.txt"), platform::testing::ReadFile(t.dir + "/before.txt"));
  EXPECT_EQ(t.Output("display -p '#{alternate_on} #{cursor_flag}'"), "0 1\n");
}

}  // namespace
