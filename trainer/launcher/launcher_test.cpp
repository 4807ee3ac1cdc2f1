// The action of an "F19" item: hand-over file, tone, start of PLANTn.
#include "trainer/launcher/launcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/program_files.h"
#include "platform/text/sjis.h"
#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"

namespace {

// A machine working in its own temporary directory, so one test's hand-over file cannot be seen by
// another, and a trainer with recognisable values in the fields that the hand-over carries.
struct Fixture {
  std::string dir = platform::testing::MakeTempDir();
  std::unique_ptr<platform::Machine> m;
  Trainer t;
  explicit Fixture(const std::string& keys = "") {
    platform::testing::HeadlessOptions options;
    options.keys = keys;
    options.cwd = dir;
    m = platform::testing::MakeHeadlessMachine(options);
    t.Steps[1] = sjis::Sjis(u8"出力  1　ON");
    t.Steps[3] = sjis::Sjis(u8"出力　1　OFF");
    t.ProgramName = sjis::Sjis(u8"ｼﾝｺﾞｳ");
    t.LogSwitch = "LOG=ON";
    t.LastCommand = sjis::Sjis(u8"＠ｼﾐｭﾚ");
    t.CommandStartTime = "10:00:00";
    t.LogSequence = 7;
    t.LoopSpeed = 1523;
    t.CommandLine = "-K 3 5";
  }
  bool HandOverExists() { return m->Exists(kHandOverFile); }
  // The blank in front makes the event start at a word; what follows it in the trace line is not
  // compared.
  bool Traced(const std::string& event) {
    const auto& trace = m->Core().trace;
    return std::any_of(trace.begin(), trace.end(),
                       [&](const std::string& line) { return line.find(" " + event) != std::string::npos; });
  }
};

TEST(LaunchSimulator, WritesTheWholeStateAndStartsThePlant) {
  Fixture f;
  std::string started;
  // StartProgramRequest is not a DosError, so it passes the handler in LaunchSimulator and the
  // hand-over file stays for the simulator. If nothing is thrown, started stays empty and the
  // comparison fails.
  try {
    LaunchSimulator(f.t, *f.m, 3);
  } catch (const platform::StartProgramRequest& start) {
    started = start.name;
  }
  EXPECT_EQ(started, "PLANT3");
  EXPECT_EQ(f.t.LastCommand, sjis::Sjis(u8"＠ｼﾐｭﾚ3"));
  EXPECT_TRUE(f.Traced("tone 2000 1"));
  ASSERT_TRUE(f.HandOverExists());
  const HandOver h = ReadHandOver(*f.m);
  EXPECT_EQ(h.Steps, f.t.Steps);
  EXPECT_EQ(h.ProgramName, f.t.ProgramName);
  EXPECT_EQ(h.LogSwitch, "LOG=ON");
  // The number joins the label before the file is written, so both hold the same name.
  EXPECT_EQ(h.LastCommand, sjis::Sjis(u8"＠ｼﾐｭﾚ3"));
  EXPECT_EQ(h.CommandStartTime, "10:00:00");
  EXPECT_EQ(h.LogSequence, 7);
  EXPECT_EQ(h.LoopSpeed, 1523);
  EXPECT_EQ(h.CommandLine, "-K 3 5");
}

TEST(LaunchSimulator, AbsentPlantShowsTheBoxAndLeavesNoHandOverFile) {
  Fixture f("WAIT 1\nRET\n");
  const StepTexts before = f.t.Steps;
  // A ninth item of the plant list has no program.
  LaunchSimulator(f.t, *f.m, 9);
  // The file was written before the program was looked for; the box removes it before waiting for
  // the key.
  EXPECT_FALSE(f.HandOverExists());
  EXPECT_TRUE(f.Traced("tone 2000 1"));
  EXPECT_EQ(sjis::Utf8(f.m->TextAt(14, 21, 40)), "    　    　開発中お楽しみに！          ");
  EXPECT_EQ(sjis::Utf8(f.m->TextAt(15, 21, 40)), "  　　   何かキーを押して下さい。       ");
  // A point inside the box, which is filled from (152, 192) to (488, 256).
  EXPECT_EQ(f.m->Point(160, 200), 1);
  EXPECT_EQ(f.t.Steps, before);
  EXPECT_EQ(f.t.LastCommand, sjis::Sjis(u8"＠ｼﾐｭﾚ9"));
}

}  // namespace
