/*
 * Drives the quit question on a headless machine whose keys come from a timed script, and checks
 * what each answer leaves behind. Both answers leave QuitCommand by an exception,
 * EndProgramRequest for yes and Restart for no, so the tests expect one or the other instead of a
 * return. Start prepares the machine, trainer and traps for the tests that call QuitCommand
 * directly; the last test goes through TrainerMain to have a real run interrupted. The order of
 * outputs and sounds is read from the machine's trace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/program_files.h"
#include "platform/text/sjis.h"
#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"
#include "trainer/shell/quit_command.h"
#include "trainer/shell/trainer_main.h"

namespace {

// Held through a unique_ptr because the trap handlers keep its address: returning the pointer from
// Start does not move the object they count in.
struct Quitting {
  std::string dir;
  std::unique_ptr<platform::Machine> m;
  Trainer t;
  int traps_served = 0;
};

// F1, STOP and HELP are armed as on the main screen when STOP opens the question.
std::unique_ptr<Quitting> Start(const std::string& keys) {
  auto q = std::make_unique<Quitting>();
  q->dir = platform::testing::MakeTempDir();
  platform::testing::HeadlessOptions options;
  options.cwd = q->dir;
  options.keys = keys;
  q->m = platform::testing::MakeHeadlessMachine(options);
  for (int trap : {platform::trap::kF1, platform::trap::kStop, platform::trap::kHelp}) {
    q->m->SetTrap(trap, [p = q.get()] { ++p->traps_served; });
    q->m->ArmTrap(trap, true);
  }
  q->t.Steps[1] = sjis::Sjis(u8"出力  1　ON");
  return q;
}

// The trace's events without their times.
std::vector<std::string> Events(const platform::Machine& m) {
  std::vector<std::string> events;
  for (const std::string& line : m.Core().trace) events.push_back(line.substr(line.find(' ') + 1));
  return events;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

TEST(QuitCommand, OnlyAYesKeyEndsTheTrainer) {
  for (const std::string yes : {"TEXT Y", "RET", "C-Y"}) {
    // The x, STOP, HELP and F1 arrive while the question is open. None of them may answer it or
    // reach a trap handler, so the yes key after them decides.
    auto q = Start("WAIT 1\nTEXT x\nSTOP\nHELP\nF1\n" + yes + "\n");
    try {
      QuitCommand(q->t, *q->m);
      FAIL() << "the trainer went on after " << yes;
    } catch (const platform::EndProgramRequest& end) {
      EXPECT_EQ(end.status, 0);
    }
    EXPECT_EQ(q->traps_served, 0) << yes;
    // The end title and the last ClearScreen have wiped the question from its row.
    EXPECT_EQ(q->m->TextAt(14, 21, 40), std::string(40, ' '));
  }
}

TEST(QuitCommand, OutputsGoOffBeforeTheAnswerAndEscapeComesBackUnchanged) {
  auto q = Start("WAIT 2\nESC\n");
  // Gives the outputs a value other than 0, so there is something to switch off.
  q->m->Out(0x40, 0xFF);
  const Trainer before = q->t;
  EXPECT_THROW(QuitCommand(q->t, *q->m), platform::Restart);

  const auto events = Events(*q->m);
  // Finds the first event with the prefix. The 0xFF written above does not match "out 40 00", so
  // that search finds the switching off.
  const auto at = [&](const std::string& prefix) {
    return std::find_if(events.begin(), events.end(), [&](const auto& e) { return StartsWith(e, prefix); });
  };
  ASSERT_NE(at("out 40 00"), events.end());
  ASSERT_NE(at("out 32 00"), events.end());
  ASSERT_NE(at("tone 500"), events.end());
  EXPECT_LT(at("out 40 00"), at("bell"));
  EXPECT_LT(at("bell"), at("tone 500"));

  EXPECT_EQ(q->t.Steps, before.Steps);
  EXPECT_FALSE(q->t.QuietEnd);
  // The question is 39 columns wide and the blank behind it makes 40.
  EXPECT_EQ(q->m->TextAt(14, 21, 40), sjis::Sjis(u8"  本当にﾘｺﾛ君を終了していいのですか ？ ") + " ");
  EXPECT_EQ(q->m->TextAt(15, 21, 40), sjis::Sjis(u8"      Yes-->[ ﾘﾀｰﾝ ]  No--> [ ESC ]     "));
  EXPECT_EQ(q->m->ColorAt(14, 21), 7);
  EXPECT_EQ(q->m->ColorAt(15, 21), 6);
  EXPECT_EQ(q->m->Point(152, 192), 4);
  // FillBox includes its far corner, so both corners have the box colour while the dot left of it
  // does not.
  EXPECT_EQ(q->m->Point(488, 256), 4);
  EXPECT_NE(q->m->Point(151, 192), 4);
  EXPECT_FALSE(q->m->TrapArmed(platform::trap::kStop));
}

TEST(QuitCommand, NoDuringACalledProgramPutsTheCallerBack) {
  auto q = Start("WAIT 1\nTEXT n\nWAIT 5\n");
  // Sets up a program that was called by another: the caller's steps are kept aside and Steps
  // holds the called ones. EndRun has to bring the caller's steps back.
  q->t.CallerSteps = q->t.Steps;
  q->t.Steps[1] = sjis::Sjis(u8"出力  8　ON");  // the called program
  q->t.CalledActive = true;
  EXPECT_THROW(QuitCommand(q->t, *q->m), platform::Restart);
  EXPECT_EQ(q->t.Steps[1], sjis::Sjis(u8"出力  1　ON"));
  EXPECT_FALSE(q->t.CalledActive);
  EXPECT_FALSE(q->t.QuietEnd);
}

TEST(QuitCommand, YesWritesTheClosingRecordWithTheQuitTime) {
  auto q = Start("WAIT 5\nRET\n");
  q->t.LogSwitch = "LOG=ON";
  q->t.LogFileName = "AB__0315.LOG";
  // The record takes the next number, so 6 here gives 7 in the log.
  q->t.LogSequence = 6;
  // Equal to Steps, so the expected record has no step text between its head and the closing mark.
  q->t.LoggedSteps = q->t.Steps;
  EXPECT_THROW(QuitCommand(q->t, *q->m), platform::EndProgramRequest);
  std::ifstream in(std::filesystem::path(q->dir) / "AB__0315.LOG", std::ios::binary);
  const std::string log{std::istreambuf_iterator<char>(in), {}};
  // IN is the time the question opened and OUT the time of the RETURN five seconds later.
  EXPECT_EQ(log, sjis::Sjis(u8"< 7  IN-10:00:00 OUT-10:00:05 ﾘｺﾛ君終了 \r\n >\r\n"));
}

TEST(QuitCommand, StopDuringARunSwitchesTheOutputsOffBeforeTheQuestion) {
  platform::testing::HeadlessOptions options;
  options.cwd = platform::testing::MakeTempDir();
  // F7 starts the run and step 2 keeps it going when STOP comes three seconds later. ESC then
  // answers no, and the used-up script ends TrainerMain.
  options.keys = "WAIT 1\nF7\nWAIT 3\nSTOP\nWAIT 1\nESC\nWAIT 3\n";
  auto m = platform::testing::MakeHeadlessMachine(options);
  HandOver h;
  h.Steps[1] = sjis::Sjis(u8"出力  1　ON");
  h.Steps[2] = sjis::Sjis(u8"時間  10");
  h.LogSwitch = "LOG=OFF";
  h.LogSequence = 1;
  h.LoopSpeed = 650;
  WriteHandOver(*m, h);
  EXPECT_THROW(TrainerMain(*m), platform::EndProgramRequest);

  const auto events = Events(*m);
  const auto on = std::find(events.begin(), events.end(), "out 40 01");
  ASSERT_NE(on, events.end());
  // The search begins at the switching on, because the restart pass also writes 0 to the outputs
  // before any run.
  const auto off = std::find(on, events.end(), "out 40 00");
  const auto bell = std::find(on, events.end(), "bell");
  const auto no = std::find(on, events.end(), "tone 500 1");
  ASSERT_NE(no, events.end());
  // An event that was not found is end(), which fails one of these two comparisons as well.
  EXPECT_LT(off, bell);
  EXPECT_LT(bell, no);
  // Back on the main screen with the program as it was, the run not resumed.
  EXPECT_EQ(m->TextAt(4, 25, 12), sjis::Sjis(u8" 2 :時間  10"));
  EXPECT_EQ(std::count(no, events.end(), "out 40 01"), 0);
}

}  // namespace
