// My-command calls: the called program in place of its caller, and the
// caller back in Steps on every way out of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/machine/control.h"
#include "trainer/run/run_test_fixture.h"
#include "trainer/shell/quit_command.h"

namespace {

using run_test::Bench;
using run_test::Events;
using run_test::Looks;
using run_test::PortWrites;
using run_test::Program;
using run_test::Script;
using run_test::Timed;
using run_test::Tones;

TEST(CallProgram, EmptyCalledProgramReturnsAtOnce) {
  const StepTexts top = Program({"マイ命令  ｶﾗ", "出力  1　ON"});
  Bench b("", top);
  b.Save("ｶﾗ", {});
  b.Run();
  // The called program starts as a run does (bell, probe), ends at its
  // empty step 1 and the caller goes on with step 2.
  EXPECT_EQ(Events(*b.m, "bell").size(), 2u);
  EXPECT_EQ(Tones(*b.m), (std::vector<int>{4000, 4000}));
  EXPECT_EQ(PortWrites(*b.m, 0x40), (std::vector<int>{1, 0}));
  EXPECT_EQ(b.t.Steps, top);
  EXPECT_FALSE(b.t.CalledActive);
  EXPECT_EQ(b.t.CurrentStep, 3);
}

TEST(CallProgram, HeadingsAndListingOfTheCalledProgram) {
  const StepTexts top = Program({"出力  2　ON", "マイ命令  SUB", "時間   1秒"});
  Bench b(Script(Looks(0.5, 8, 0.1)), top);
  b.t.ProgramName = run_test::S("TOP");
  b.Save("SUB", {"時間   1秒", "出力  5　ON"});
  b.Watch();
  b.Run();
  const run_test::Seen* called = b.FirstShowing(3, 29, "時間   1秒");
  ASSERT_NE(called, nullptr);
  EXPECT_TRUE(called->Shows(1, 20, "      ﾌﾟﾛｸﾞﾗﾑ    TOP → SUB         "));
  EXPECT_EQ(called->Colour(1, 26), 0);
  EXPECT_EQ(called->Pixel(300, 7), 3);
  EXPECT_TRUE(called->Shows(4, 25, " 2 :出力  5　ON"));
  // Output 2 was switched by the caller: its lamp stays lit in the called program.
  EXPECT_EQ(called->Pixel(29, 32 * 2 + 10), 6);
  // Back in the caller: the blue heading with the same text.
  const run_test::Seen* back = b.FirstShowing(5, 53, " 1 秒");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->Shows(1, 20, "      ﾌﾟﾛｸﾞﾗﾑ    TOP → SUB         "));
  EXPECT_EQ(back->Colour(1, 26), 7);
  EXPECT_EQ(back->Pixel(300, 7), 1);
  EXPECT_TRUE(back->Shows(4, 29, "マイ命令  SUB"));
  EXPECT_EQ(back->Pixel(29, 32 * 5 + 10), 6);  // the called program's output stays on
  EXPECT_EQ(PortWrites(*b.m, 0x40), (std::vector<int>{2, 18, 0}));
  EXPECT_EQ(b.t.Steps, top);
}

struct RefusalCase {
  const char* what;
  StepTexts top;
  std::vector<std::pair<std::string, std::vector<std::string>>> files;
  std::string reason;  // row 14 of the box, from column 21
};

TEST(CallProgram, RefusedCallsEndTheRunWithTheTopProgram) {
  const std::vector<RefusalCase> cases = {
      {"a call inside a called program", Program({"マイ命令  SUB", "出力  1　ON"}),
       {{"SUB", {"出力  2　ON", "マイ命令  SUB"}}}, "  マイ命令の中でマイ命令は使えません！"},
      {"a missing file", Program({"出力  2　ON", "マイ命令  NONE"}), {}, "  マイ命令のプログラムがありません！"},
      {"a name with a path", Program({"出力  1　ON", "マイ命令  ..\\X"}), {}, "  マイ命令の名前が正しくありません！"},
      {"a name that is too long", Program({"出力  1　ON", "マイ命令  ABCDEFGHI"}), {}, "  マイ命令の名前が正しくありません！"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Timed> keys = Looks(0.5, 6, 0.1);
    keys.push_back({6.5, "RET"});
    Bench b(Script(keys), c.top);
    for (const auto& [name, steps] : c.files) {
      std::string bytes;
      for (const auto& s : steps) bytes += run_test::S(s) + "\r\n";
      b.m->WriteNewFile(run_test::S(name), bytes);
    }
    b.Watch();
    b.Run();
    const run_test::Seen* box = b.FirstShowing(14, 21, c.reason);
    ASSERT_NE(box, nullptr);
    // No output stays on while the box waits for its key (RET at 6.5 s).
    const std::vector<int> writes = PortWrites(*b.m, 0x40);
    ASSERT_GE(writes.size(), 2u);
    EXPECT_NE(writes.front(), 0);
    const auto outs = Events(*b.m, "out");
    const auto off = std::find_if(outs.begin(), outs.end(), [](const run_test::Event& e) {
      return e.args == std::vector<std::string>{"40", "00"};
    });
    ASSERT_NE(off, outs.end());
    EXPECT_LE(off->time, box->time);
    EXPECT_EQ(box->Pixel(152, 192), 4);
    EXPECT_EQ(box->Pixel(488, 256), 4);
    EXPECT_EQ(b.t.Steps, c.top);
    EXPECT_FALSE(b.t.CalledActive);
    EXPECT_EQ(PortWrites(*b.m, 0x40).back(), 0);
    EXPECT_FALSE(b.m->TrapArmed(platform::trap::kUp));
  }
}

TEST(CallProgram, MissingDiskGoesToTheErrorTrapWithTheTopProgram) {
  const StepTexts top = Program({"出力  1　ON", "マイ命令  SUB"});
  Bench b("", top);
  b.t.DataDir = "Q:\\";  // a drive that is not mapped: disk not ready
  try {
    b.Run();
    FAIL() << "the run should have left through the error trap";
  } catch (const platform::DosError& e) {
    EXPECT_EQ(e.code, platform::dos_error::kDiskNotReady);
  }
  EXPECT_EQ(b.t.Steps, top);
  EXPECT_FALSE(b.t.CalledActive);
  // The disk box comes next: the output is off before it.
  EXPECT_EQ(PortWrites(*b.m, 0x40), (std::vector<int>{1, 0}));
}

// What leaves a run from a key trap: HELP (the viewer ends at the restart
// point) and STOP answered no (QuitCommand puts the caller back through a
// quiet EndRun, then restarts).
enum class Leave { kHelp, kStopNo };

TEST(CallProgram, LeavingFromInsideACalledProgramRestoresTheTopProgram) {
  for (Leave how : {Leave::kHelp, Leave::kStopNo}) {
    SCOPED_TRACE(how == Leave::kHelp ? "HELP" : "STOP, no");
    const StepTexts top = Program({"出力  1　ON", "マイ命令  SUB", "出力  2　ON"});
    Bench b(Script({{4, how == Leave::kHelp ? "HELP" : "STOP"}, {4.5, "ESC"}}), top);
    b.Save("SUB", {"出力  3　ON", "時間  20秒"});
    if (how == Leave::kHelp) {
      // The viewer's way out.
      b.m->SetTrap(platform::trap::kHelp, [] { throw platform::Restart{}; });
      b.m->ArmTrap(platform::trap::kHelp, true);
    } else {
      b.m->SetTrap(platform::trap::kStop, [&b] { QuitCommand(b.t, *b.m); });
      b.m->ArmTrap(platform::trap::kStop, true);
    }
    EXPECT_THROW(b.Run(), platform::Restart);
    EXPECT_EQ(b.t.Steps, top);
    EXPECT_FALSE(b.t.CalledActive);
    EXPECT_EQ(b.t.OutputStepsRun, 0);
    EXPECT_FALSE(b.t.KeepOutputPanel);
    EXPECT_FALSE(b.m->TrapArmed(platform::trap::kUp));
    // STOP switches the outputs off at once; after HELP the restart point does.
    if (how == Leave::kStopNo) {
      EXPECT_EQ(PortWrites(*b.m, 0x40).back(), 0);
    }
  }
}

}  // namespace
