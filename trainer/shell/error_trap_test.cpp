#include "trainer/shell/error_trap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "trainer/shell/shell_test_support.h"

namespace {

using shell_test::Row;
using shell_test::U;

constexpr int kSecondPassStatus = 42;

struct SecondPass {
  double started = 0;  // virtual time of the second pass
  bool box = false;    // the disk box stood on the screen then
};

// Runs the restart loop with a pass that leaves by `leave` the first time
// and ends the program the second time, noting what it found.
SecondPass RunTwoPasses(platform::Machine& m, const std::function<void()>& leave, int& status) {
  Trainer t;
  SecondPass seen;
  int passes = 0;
  status = shell_test::RunUntilEnd([&] {
    RestartLoop(t, m, [&] {
      if (++passes == 1) leave();
      seen.started = m.SecondsSinceMidnight();
      seen.box = m.Point(152, 192) == 4 && m.Point(488, 256) == 4;
      m.EndProgram(kSecondPassStatus);
    });
  });
  return seen;
}

TEST(ErrorTrapTest, DiskNotReadyShowsTheBoxUntilAKey) {
  auto m = shell_test::Headless("WAIT 2\nRET\nWAIT 1\n");
  const double start = m->SecondsSinceMidnight();
  int status = 0;
  const SecondPass seen = RunTwoPasses(*m, [] { throw platform::DosError{71}; }, status);
  EXPECT_EQ(status, kSecondPassStatus);
  EXPECT_TRUE(seen.box);
  EXPECT_GE(seen.started - start, 2.0);  // the box waited for the key
  EXPECT_EQ(Row(*m, 14, 21, 40), U(u8"  フロッピーディスクが入っていません！　"));
  EXPECT_EQ(Row(*m, 15, 21, 40), U(u8"    ディスクを入れて、何かキーを押す。  "));
  EXPECT_EQ(Row(*m, 13, 20, 42), std::string(42, ' '));
  EXPECT_EQ(Row(*m, 16, 20, 42), std::string(42, ' '));
  EXPECT_EQ(m->ColorAt(14, 21), 7);
  EXPECT_EQ(m->ColorAt(15, 21), 6);
  EXPECT_EQ(m->Point(151, 200), 0);
  EXPECT_EQ(m->Point(489, 200), 0);
  EXPECT_EQ(m->WindowTop(), 1);
  EXPECT_EQ(m->WindowBottom(), 24);
}

TEST(ErrorTrapTest, OtherCodesAndRestartStartOverAtOnce) {
  const struct {
    const char* name;
    std::function<void()> leave;
  } cases[] = {
      {"53", [] { throw platform::DosError{53}; }}, {"61", [] { throw platform::DosError{61}; }},
      {"64", [] { throw platform::DosError{64}; }}, {"70", [] { throw platform::DosError{70}; }},
      {"Restart", [] { throw platform::Restart{}; }},
  };
  for (const auto& c : cases) {
    auto m = shell_test::Headless("WAIT 2\nRET\nWAIT 1\n");
    const double start = m->SecondsSinceMidnight();
    int status = 0;
    const SecondPass seen = RunTwoPasses(*m, c.leave, status);
    EXPECT_EQ(status, kSecondPassStatus) << c.name;
    EXPECT_FALSE(seen.box) << c.name;
    EXPECT_LT(seen.started - start, 0.5) << c.name;
  }
}

TEST(ErrorTrapTest, InputPastEndShowsItsMessageAndEnds) {
  auto m = shell_test::Headless("WAIT 1\nRET\nWAIT 1\n");
  m->TextWindow(24, 24);
  int status = 0;
  RunTwoPasses(*m, [] { throw platform::DosError{62}; }, status);
  EXPECT_NE(status, kSecondPassStatus);  // the trainer ended; no second pass
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Row(*m, 1, 1, 68), U(u8" RIKORO.LBL のなかみがありません。半角４文字以内で指定してください。"));
  EXPECT_EQ(m->WindowTop(), 1);
  EXPECT_EQ(m->WindowBottom(), 25);
}

TEST(ErrorTrapTest, StopDuringTheDiskBoxLeavesThroughTheLoop) {
  // A handler that restarts, as the quit question answered no does, while the box waits.
  auto m = shell_test::Headless("WAIT 1\nSTOP\nWAIT 1\n");
  m->SetTrap(platform::trap::kStop, [] { throw platform::Restart{}; });
  m->ArmTrap(platform::trap::kStop, true);
  int status = 0;
  const SecondPass seen = RunTwoPasses(*m, [] { throw platform::DosError{71}; }, status);
  EXPECT_EQ(status, kSecondPassStatus);
  EXPECT_TRUE(seen.box);
}

}  // namespace
