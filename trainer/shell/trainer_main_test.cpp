/*
 * Runs the whole trainer from start-up on a headless machine until it asks to end, then looks at
 * the final screen, the trace and the files. StartTrainer sets up the directories, plays the key
 * script and keeps the machine alive for the checks. A script can also take named text snapshots
 * on the way, which show screens that are gone by the end. Tests for a return from a simulator put
 * RIKORO$$ into the current directory first, since its presence decides which way start-up goes.
 */
#include "trainer/shell/trainer_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "trainer/shell/shell_test_support.h"

namespace {

namespace fs = std::filesystem;
using shell_test::Row;
using shell_test::S;
using shell_test::U;

// Owns the machine, so its screen and trace can still be read after the trainer has ended. The
// status stays -1 until the run has returned one.
struct Started {
  std::unique_ptr<platform::Machine> m;
  int status = -1;
  std::string dir;   // the current directory
  std::string snaps;  // the snapshot directory
};

Started StartTrainer(const std::string& keys, platform::testing::HeadlessOptions o = {}) {
  Started s;
  // A directory named by the test is kept, because files may already be waiting in it. Snapshots
  // get their own directory and so never mix with the trainer's files.
  s.dir = o.cwd.empty() ? platform::testing::MakeTempDir() : o.cwd;
  s.snaps = platform::testing::MakeTempDir();
  o.cwd = s.dir;
  o.snap_dir = s.snaps;
  s.m = shell_test::Headless(keys, o);
  s.status = shell_test::RunUntilEnd([&] { TrainerMain(*s.m); });
  return s;
}

// Line `n` (from 1) of a text snapshot.
std::string SnapLine(const Started& s, const std::string& name, int n) {
  return platform::testing::SnapRow(s.snaps, name, n);
}

// Matches any part of a trace line: "tone" finds every tone, "tone 16000" only those that begin
// with these digits.
bool Traced(const platform::Machine& m, const std::string& word) {
  return std::any_of(m.Core().trace.begin(), m.Core().trace.end(),
                     [&](const std::string& l) { return l.find(word) != std::string::npos; });
}

void WriteFile(const std::string& dir, const std::string& name, const std::string& bytes) {
  platform::testing::WriteFile(fs::path(dir) / name, bytes);
}

// Each string becomes one line ended by CR LF, an empty one included, so the vector's size is the
// file's line count.
std::string HandOverFile(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

TEST(TrainerMainTest, FirstStartShowsTheDefaultProgram) {
  const Started s = StartTrainer("WAIT 10");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(Row(*s.m, 3, 25, 15), U(u8" 1 :出力  1　ON"));
  // Step n stands on row n + 2, so step 16 is on row 18.
  EXPECT_EQ(Row(*s.m, 18, 25, 16), U(u8" 16:出力　8　OFF"));
  EXPECT_EQ(s.m->TextAt(1, 56, 4), " 17 ");
  // Row 19 begins at pixel 18 * 16 = 288, and x = 224 is the left edge of column 29.
  EXPECT_EQ(s.m->Point(224, 288), 3);  // the bar on row 19, step 17
}

TEST(TrainerMainTest, DataPrompt) {
  const std::string drive = platform::testing::MakeTempDir();
  // "B:" has to appear as "B:\" in the prompt, and in the last case the lower-case name wins
  // although both are set.
  const struct {
    const char* name;
    std::map<std::string, std::string> env;
    std::string line1, line2;
    bool awaits_key;
  } cases[] = {
      {"no data directory", {}, U(u8"システムディスクにデータを書き込みます。"), "", false},
      {"RKDATA", {{"RKDATA", "B:"}, {"RIKORO_DRIVE_B", drive}},
       U(u8"データディスクとして、B:\\ ドライブを使用します。"),
       U(u8" B:\\ ドライブにデータディスクをセットして、何かキーを押してください。"), true},
      {"rkdata before RKDATA", {{"rkdata", "B:\\"}, {"RKDATA", "C:"}, {"RIKORO_DRIVE_B", drive}},
       U(u8"データディスクとして、B:\\ ドライブを使用します。"),
       U(u8" B:\\ ドライブにデータディスクをセットして、何かキーを押してください。"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::testing::HeadlessOptions o;
    o.env = c.env;
    // At 0.5 s the prompt stands; at 4 s a first start that did not wait is
    // long past its calibration.
    const Started s = StartTrainer("WAIT 0.5\nSNAP early\nWAIT 3.5\nSNAP late\nRET\nWAIT 10", o);
    EXPECT_EQ(s.status, 0);
    // For a line of blanks find_last_not_of gives npos, and npos + 1 is 0, so the whole line is
    // erased.
    auto trimmed = [](std::string l) { return l.erase(l.find_last_not_of(' ') + 1); };
    EXPECT_EQ(trimmed(SnapLine(s, "early", 1)), c.line1);
    EXPECT_EQ(trimmed(SnapLine(s, "early", 2)), c.line2);
    EXPECT_EQ(trimmed(SnapLine(s, "late", 1)) == c.line1, c.awaits_key);
    EXPECT_EQ(Row(*s.m, 3, 25, 15), U(u8" 1 :出力  1　ON"));
  }
}

TEST(TrainerMainTest, QuestionMarkEndsBeforeTheMainScreen) {
  platform::testing::HeadlessOptions o;
  o.command_tail = "-A ?";
  const Started s = StartTrainer("WAIT 10", o);
  EXPECT_EQ(s.status, 0);
  EXPECT_FALSE(Traced(*s.m, "out 40"));  // ScreenRestart never ran
  // 16000 Hz is the title's last tone.
  EXPECT_TRUE(Traced(*s.m, "tone 16000"));  // the start title came first
  EXPECT_EQ(Row(*s.m, 1, 1, 26), U(u8"★リコロ君設定法簡易説明★"));
}

TEST(TrainerMainTest, LowerCaseOptionsAct) {
  platform::testing::HeadlessOptions o;
  o.command_tail = "-a -k 3 5";
  const Started s = StartTrainer("WAIT 10", o);
  // Each label takes eight columns: F3 at 17 to 24 and the start of F5 at 33 to 36 are blank,
  // while F4 keeps its text.
  EXPECT_EQ(Row(*s.m, 25, 1, 36), U(u8"出力    時間            飛べ        "));
}

TEST(TrainerMainTest, ReturnFromASimulatorRestoresTheProgram) {
  // The file has 27 lines: the 20 steps, then the program name and the status fields, with the
  // command line last. Lines not set here stay empty, so step 2 is a gap.
  std::vector<std::string> lines(27);
  lines[0] = S(u8"飛べ  3");
  lines[2] = S(u8"時間  5秒");
  lines[20] = S(u8"ﾃｽﾄ");
  lines[21] = "LOG=OFF";
  lines[22] = S(u8"＠ｼﾐｭﾚ1");
  lines[23] = "09:59:00";
  lines[24] = " 3 ";
  lines[25] = " 640 ";
  lines[26] = "-K 1";
  platform::testing::HeadlessOptions o;
  o.cwd = platform::testing::MakeTempDir();
  WriteFile(o.cwd, "RIKORO$$", HandOverFile(lines));
  // No prompt, calibration or title: the main screen stands within 0.2 s.
  const Started s = StartTrainer("WAIT 0.2", o);
  EXPECT_EQ(s.status, 0);
  EXPECT_FALSE(fs::exists(fs::path(s.dir) / "RIKORO$$"));
  EXPECT_EQ(Row(*s.m, 3, 25, 11), U(u8" 1 :飛べ  3"));
  EXPECT_EQ(Row(*s.m, 5, 25, 13), U(u8" 3 :時間  5秒"));
  EXPECT_EQ(Row(*s.m, 1, 41, 3), U(u8"ﾃｽﾄ"));
  // The current step is 2, the empty one between the two filled steps.
  EXPECT_EQ(s.m->TextAt(1, 56, 3), " 2 ");
  EXPECT_EQ(Row(*s.m, 25, 1, 8), "        ");  // -K 1 from the hand-over file
  // The start title is the part of start-up that sounds, so silence shows it was left out.
  EXPECT_FALSE(Traced(*s.m, "tone"));
}

TEST(TrainerMainTest, BrokenHandOverFileIsAFirstStart) {
  std::string garbage;
  for (int i = 0; i < 27; ++i) {
    // A fixed formula spreads the bytes over the whole range yet gives the same file on every run.
    for (int b = 0; b < 40; ++b) garbage += static_cast<char>((i * 131 + b * 29 + 7) % 256);
    garbage += "\r\n";
  }
  const struct {
    const char* name;
    std::string bytes;
    bool first_start;
  } cases[] = {
      {"five lines", HandOverFile({"a", "b", "c", "d", "e"}), true},
      {"empty", "", true},
      {"26 lines", HandOverFile(std::vector<std::string>(26, S(u8"出力  1　ON"))), true},
      {"garbage bytes in 27 lines", garbage, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::testing::HeadlessOptions o;
    o.cwd = platform::testing::MakeTempDir();
    WriteFile(o.cwd, "RIKORO$$", c.bytes);
    const Started s = StartTrainer("WAIT 0.5\nSNAP early\nWAIT 10", o);
    EXPECT_EQ(s.status, 0);
    // Deleted in either case, so a bad file cannot trouble the next start.
    EXPECT_FALSE(fs::exists(fs::path(s.dir) / "RIKORO$$"));
    if (c.first_start) {
      EXPECT_NE(SnapLine(s, "early", 1).find("RIKORO$$"), std::string::npos) << SnapLine(s, "early", 1);
      EXPECT_EQ(Row(*s.m, 3, 25, 15), U(u8" 1 :出力  1　ON"));
    } else {
      // The steps hold garbage here, so only the main screen's heading is checked.
      EXPECT_EQ(Row(*s.m, 1, 20, 17), U(u8"      ﾌﾟﾛｸﾞﾗﾑ    "));
    }
  }
}

}  // namespace
