// The main screen: ScreenRestart, the label row with its two pages, the
// command frame's dispatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/step_text.h"
#include "platform/testkit/golden.h"
#include "trainer/shell/screen_restart.h"
#include "trainer/shell/shell_test_support.h"
#include "trainer/shell/trainer.h"

namespace {

using shell_test::Row;
using shell_test::U;

// The main screen of `t` until the key script is used up.
std::unique_ptr<platform::Machine> RunMainScreen(Trainer& t, const std::string& keys) {
  // ScreenRestart is left when the key script runs out, and RunUntilEnd turns that into the status
  // 0 expected here. The machine is handed back so that the caller can read the final screen,
  // traps and trace.
  auto m = shell_test::Headless(keys);
  EXPECT_EQ(shell_test::RunUntilEnd([&] { ScreenRestart(t, *m); }), 0);
  return m;
}

Trainer DefaultTrainer() {
  Trainer t;
  t.Steps = DefaultProgram();
  // A marker that is no time of day: if it is still there after a run, no command frame stored its
  // start time.
  t.CommandStartTime = "before";
  return t;
}

// Compares only the end of a trace line, so whatever stands before the event does not matter. The
// length test comes first because the subtraction in compare would wrap around for a line shorter
// than line_end.
bool Traced(const platform::Machine& m, const std::string& line_end) {
  return std::any_of(m.Core().trace.begin(), m.Core().trace.end(), [&](const std::string& l) {
    return l.size() >= line_end.size() && l.compare(l.size() - line_end.size(), line_end.size(), line_end) == 0;
  });
}

TEST(MainScreenTest, LabelRowFollowsShift) {
  const struct {
    const char* keys;
    const char8_t* first;
    const char8_t* second;
    int colour;
  } cases[] = {
      {"WAIT 0.5", u8"出力    時間    ｶｳﾝﾀ    飛べ    入力", u8"消去    実行    修正    呼出    保存", 0},
      {"WAIT 0.5\nSHIFT-DOWN\nWAIT 0.5", u8"マイ                                ",
       u8"削除    挿入    印刷    ｼﾐｭﾚ     DEL", 1},
      {"WAIT 0.5\nSHIFT-DOWN\nWAIT 0.5\nSHIFT-UP\nWAIT 0.5", u8"出力    時間    ｶｳﾝﾀ    飛べ    入力",
       u8"消去    実行    修正    呼出    保存", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Trainer t = DefaultTrainer();
    auto m = RunMainScreen(t, c.keys);
    EXPECT_EQ(Row(*m, 25, 1, 36), U(c.first));
    EXPECT_EQ(Row(*m, 25, 45, 36), U(c.second));
    for (int col : {1, 17, 45, 77}) EXPECT_EQ(m->ColorAt(25, col), c.colour) << col;
    // The text colour also tells the pages apart: colour 1 goes with the SHIFT page, where KeyPage
    // is 10 and F1 means function 11. The third case checks that releasing SHIFT brings back both.
    EXPECT_EQ(t.KeyPage, c.colour == 1 ? 10 : 0);
    // The label cells: F1..F5 cyan, F6..F10 yellow, the gaps black.
    for (int unit = 0; unit < 20; ++unit) {
      // F1..F5 sit on the even units 0 to 8 and F6..F10 on the odd units 11 to 19. The probe at x
      // = 32 * unit + 16, y 392 is the middle of a cell on row 25.
      const bool left = unit <= 8 && unit % 2 == 0;
      const bool right = unit >= 11 && unit % 2 == 1;
      EXPECT_EQ(m->Point(32 * unit + 16, 392), left ? 3 : right ? 6 : 0) << unit;
    }
  }
}

TEST(MainScreenTest, DisabledFunctionsShowBlankLabelsAndKeepTheirCells) {
  Trainer t = DefaultTrainer();
  t.FunctionDisabled[3] = 1;
  t.FunctionDisabled[5] = 1;
  // Function 11 belongs to the SHIFT page, so it must leave the F1 label on the first page alone.
  t.FunctionDisabled[11] = 1;
  auto m = RunMainScreen(t, "WAIT 0.5");
  EXPECT_EQ(Row(*m, 25, 1, 36), U(u8"出力    時間            飛べ        "));
  // The top left corner of the F3 cell (unit 4, x 128) and the bottom right corner of the F5 cell
  // (unit 8, x 287): the colour fills the whole cell although the label is blank.
  EXPECT_EQ(m->Point(32 * 4, 384), 3);
  EXPECT_EQ(m->Point(32 * 8 + 31, 399), 3);

  Trainer shifted = DefaultTrainer();
  shifted.FunctionDisabled[11] = 1;
  auto m2 = RunMainScreen(shifted, "WAIT 0.5\nSHIFT-DOWN\nWAIT 0.5");
  EXPECT_EQ(Row(*m2, 25, 1, 4), "    ");
  EXPECT_EQ(Row(*m2, 25, 45, 4), U(u8"削除"));
}

TEST(MainScreenTest, KeysThatDoNothing) {
  const struct {
    const char* name;
    int disabled;  // 0: none
    const char* key;
  } cases[] = {
      {"F6 disabled", 6, "F6"},
      {"F1 disabled", 1, "F1"},
      {"SHIFT+F1 disabled", 11, "S-F1"},
      {"SHIFT+F10 disabled", 20, "S-F10"},
      {"SHIFT+F2 has no command", 0, "S-F2"},
      {"SHIFT+F5 has no command", 0, "S-F5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Trainer t = DefaultTrainer();
    if (c.disabled) t.FunctionDisabled[static_cast<std::size_t>(c.disabled)] = 1;
    auto m = RunMainScreen(t, std::string("WAIT 0.5\n") + c.key + "\nWAIT 0.5");
    // An unchanged start time shows that the frame was not entered, and the armed traps below show
    // that an ignored key does not leave the function keys off.
    EXPECT_EQ(t.CommandStartTime, "before");
    EXPECT_EQ(t.Steps, DefaultProgram());
    EXPECT_FALSE(Traced(*m, "bell"));
    for (int n = 1; n <= 10; ++n) EXPECT_TRUE(m->TrapArmed(n)) << n;
  }
}

TEST(MainScreenTest, AFunctionKeyRunsItsCommandInTheFrame) {
  // F6 asks before it erases; ESC answers no.
  Trainer t = DefaultTrainer();
  auto m = RunMainScreen(t, "WAIT 1.5\nF6\nWAIT 0.5\nESC\nWAIT 0.5");
  // The key comes 1.5 seconds into the run, and the stamp holds whole seconds, hence 01. It also
  // proves that the frame was entered, since the erase itself is declined and changes no step.
  EXPECT_EQ(t.CommandStartTime, "10:00:01");
  EXPECT_EQ(t.Steps, DefaultProgram());
  EXPECT_EQ(m->Point(32 * 11, 392), 6);  // its cell is back in its group colour
  for (int n = 1; n <= 10; ++n) EXPECT_TRUE(m->TrapArmed(n)) << n;
  EXPECT_EQ(Row(*m, 3, 25, 15), U(u8" 1 :出力  1　ON"));
}

TEST(MainScreenTest, MissingDataDiskShowsTheDiskBoxThenTheMainScreen) {
  Trainer t = DefaultTrainer();
  t.DataDir = "Q:\\";  // a drive that is not mapped: disk not ready
  platform::testing::HeadlessOptions o;
  o.snap_dir = platform::testing::MakeTempDir();
  o.cwd = platform::testing::MakeTempDir();
  auto m = shell_test::Headless("WAIT 0.5\nF9\nWAIT 1\nSNAP box\nRET\nWAIT 0.5", o);
  EXPECT_EQ(shell_test::RunUntilEnd([&] { ScreenRestart(t, *m); }), 0);
  // The box has to be read from the snapshot taken before RET. After the key the main screen is
  // drawn again, so the machine's own screen no longer shows it, as the check of the box's corner
  // pixel below confirms.
  const std::string line = platform::testing::SnapRow(o.snap_dir, "box", 14);
  EXPECT_NE(line.find(U(u8"フロッピーディスクが入っていません！")), std::string::npos) << line;
  EXPECT_EQ(t.Steps, DefaultProgram());
  EXPECT_EQ(Row(*m, 3, 25, 15), U(u8" 1 :出力  1　ON"));
  EXPECT_NE(m->Point(152, 192), 4);
  for (int n = 1; n <= 10; ++n) EXPECT_TRUE(m->TrapArmed(n)) << n;
}

TEST(MainScreenTest, RestartPutsPortsAndCountersAtRest) {
  Trainer t = DefaultTrainer();
  // Everything a restart has to reset starts out wrong here: outputs 1 to 8 on, counters at 3,
  // QuietEnd set and a CurrentLine that does not fit the program. Entry 0 of OutputState is no
  // output and is not checked.
  t.OutputState = {0, 1, 1, 1, 1, 1, 1, 1, 1};
  t.StepCount.fill(3);
  t.QuietEnd = true;
  t.CurrentLine = 5;
  auto m = shell_test::Headless("WAIT 0.5");
  m->Out(0x40, 0xFF);
  // A dialog abandoned with its cursor-key traps armed.
  m->SetTrap(platform::trap::kUp, [] { ADD_FAILURE() << "a stale cursor-key handler ran"; });
  m->ArmTrap(platform::trap::kUp, true);
  EXPECT_EQ(shell_test::RunUntilEnd([&] { ScreenRestart(t, *m); }), 0);
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(t.OutputState[static_cast<std::size_t>(n)], 0) << n;
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(t.StepCount[static_cast<std::size_t>(i)], 0) << i;
  EXPECT_EQ(t.StepCount[0], 3);  // entry 0 belongs to no step
  EXPECT_FALSE(t.QuietEnd);
  // Steps 1 to 16 of the default program are filled, so drawing the listing moves CurrentLine from
  // 5 to 17.
  EXPECT_EQ(t.CurrentLine, 17);
  EXPECT_TRUE(Traced(*m, "out 40 00"));
  EXPECT_TRUE(Traced(*m, "out 32 00"));
  EXPECT_FALSE(m->TrapArmed(platform::trap::kUp));
  EXPECT_TRUE(m->TrapArmed(platform::trap::kStop));
  EXPECT_TRUE(m->TrapArmed(platform::trap::kHelp));
  EXPECT_EQ(m->WindowTop(), 24);
  EXPECT_EQ(m->WindowBottom(), 24);
}

TEST(MainScreenTest, MatchesTheGolden) {
  Trainer t = DefaultTrainer();
  auto m = RunMainScreen(t, "WAIT 0.5");
  EXPECT_EQ(platform::testing::MatchGolden(*m, platform::testing::GoldenDir("trainer/shell/golden"), "main_screen"),
            "");
}

}  // namespace

// Every command leaves exactly one record in the log, the run too (it draws
// its own closing listing).
TEST(MainScreenTest, EachCommandWritesOneLogRecord) {
  Trainer t = DefaultTrainer();
  // A single output step keeps the run short enough to end within the 5 seconds waited before F6.
  // Were it still running, the erase question would not come up and its record would be missing.
  t.Steps = StepTexts{};
  t.Steps[1] = shell_test::S(u8"出力  1　ON");
  t.LogSwitch = "LOG=ON";
  t.LogFileName = "TEST1225.LOG";
  auto m = RunMainScreen(t, "WAIT 0.5\nF7\nWAIT 5\nF6\nWAIT 0.5\nESC\nWAIT 0.5");
  // The log name has no directory, so the file is looked for in the machine's working directory.
  // Binary mode keeps the Shift-JIS bytes and line ends as they were written.
  std::ifstream in(std::filesystem::path(m->Core().settings.cwd) / "TEST1225.LOG", std::ios::binary);
  std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int records = 0;
  // Counts records by their '<', which relies on a record holding exactly one. A run that was
  // logged both by itself and by the frame would give 4 instead of 3.
  for (std::size_t at = log.find('<'); at != std::string::npos; at = log.find('<', at + 1)) ++records;
  EXPECT_EQ(records, 3) << log;  // the restart's listing, the run, the erase question
  EXPECT_NE(log.find(shell_test::S(u8" ＠実行 ")), std::string::npos) << log;
}

// Printing leaves its last message on row 23 until the next command.
TEST(MainScreenTest, PrintingKeepsItsMessageOnRow23) {
  const struct {
    const char* answer;
    const char8_t* row23;
  } cases[] = {
      {"RET", u8"印刷を開始します"},
      {"ESC", u8"用紙をセットしたらリターンキーを！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Trainer t = DefaultTrainer();
    auto m = RunMainScreen(t, std::string("WAIT 0.5\nS-F8\nWAIT 0.5\n") + c.answer + "\nWAIT 1");
    // RET starts the print and leaves the start message, while ESC leaves the paper prompt
    // standing. The whole row is searched, so the column of the text is not fixed here.
    const std::string row = Row(*m, 23, 1, 80);
    EXPECT_NE(row.find(U(c.row23)), std::string::npos) << row;
    EXPECT_EQ(m->Point(32 * 15, 392), 6);  // the print key's cell is back in its colour
    for (int n = 1; n <= 10; ++n) EXPECT_TRUE(m->TrapArmed(n)) << n;
  }
}
