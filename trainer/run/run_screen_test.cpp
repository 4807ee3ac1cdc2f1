// The run screen: lamps, buses, the input lamp, the meter and their texts.
#include <gtest/gtest.h>

#include <vector>

#include "platform/testkit/golden.h"
#include "trainer/run/run_test_fixture.h"

namespace {

using run_test::Bench;
using run_test::Looks;
using run_test::Program;
using run_test::Script;
using run_test::Timed;

int LampY(int n) { return 32 * n + 10; }

// A program with outputs, both inputs and a wait to look at.
const run_test::Seen& LookDuringWait(Bench& b) {
  b.Watch();
  b.Run();
  EXPECT_FALSE(b.seen.empty());
  return b.seen.back();
}

// The panel itself is the golden's (MatchesTheGolden); these are the meter's ends.
TEST(RunScreen, MeterReachesTheTopAtFullScaleAndShowsOneLineAtZero) {
  struct Case {
    const char* converter;
    const char* reading;
    int top;     // pixel row 39, just under the frame
    int bottom;  // pixel row 277, just over the zero line
  } cases[] = {{"NOAD", "5.00", 4, 4}, {"AD 0", "0.00", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.converter);
    Bench b(Script({{0, c.converter}, {3, "SNAP look"}, {3.5, "ESC"}}), Program({"入力2.5V以上飛べ   1", "飛べ   1"}));
    const run_test::Seen& s = LookDuringWait(b);
    EXPECT_EQ(s.Pixel(590, 38), c.top == 4 ? 4 : 1);
    EXPECT_EQ(s.Pixel(590, 39), c.top);
    EXPECT_EQ(s.Pixel(590, 277), c.bottom);
    EXPECT_EQ(s.Pixel(590, 278), 4);
    EXPECT_TRUE(s.Shows(19, 74, c.reading));
  }
}

TEST(RunScreen, NoPanelsForStepsThatAreNotThere) {
  Bench b(Script({{3, "SNAP look"}}), Program({"時間   5秒"}));
  const run_test::Seen& s = LookDuringWait(b);
  EXPECT_EQ(s.Pixel(29, LampY(1)), 0);
  EXPECT_EQ(s.Pixel(19, LampY(1)), 0);
  EXPECT_EQ(s.Pixel(150, 200), 0);
  EXPECT_EQ(s.Pixel(485, 200), 0);
  EXPECT_EQ(s.Pixel(586, 100), 0);
  EXPECT_FALSE(s.Shows(9, 14, "出力"));
  EXPECT_FALSE(s.Shows(13, 63, "入力"));
  // The cell of F7 is red while the run lasts and yellow after it.
  EXPECT_EQ(s.Pixel(416, 384), 4);
  EXPECT_EQ(b.Pixel(420, 390), 6);
}

TEST(RunScreen, InputWireFlashesYellowDuringAnInputStep) {
  std::vector<Timed> keys = Looks(1.5, 2.5, 0.01);
  keys.push_back({3, "ESC"});
  Bench b(Script(keys), Program({"入力 ON  飛べ   1"}));
  b.Watch();
  b.Run();
  int flashed = 0;
  for (const run_test::Seen& s : b.seen) flashed += s.Pixel(520, 192) == 6;
  EXPECT_GT(flashed, 0);
  EXPECT_LT(flashed, static_cast<int>(b.seen.size()));
}

}  // namespace

namespace {

TEST(RunScreen, MatchesTheGolden) {
  // Outputs 1 and 6 on, input ON, 2.51 V, waiting in step 5.
  Bench b(Script({{0, "INPUT ON"}, {0, "AD 128"}, {3.5, "SNAP look"}}),
          Program({"出力  1　ON", "出力  6　ON", "入力 ON  飛べ   4", "入力2.5V以上飛べ   5", "時間   5秒", "飛べ   1"}));
  b.t.ProgramName = run_test::S("ﾗﾝﾌﾟ");
  std::string result = "no look was taken";
  b.m->Core().settings.on_snapshot = [&b, &result](std::string_view) {
    result = platform::testing::MatchGolden(*b.m, platform::testing::GoldenDir("trainer/run/golden"), "run_screen");
    throw platform::Restart{};  // enough seen
  };
  EXPECT_THROW(b.Run(), platform::Restart);
  EXPECT_EQ(result, "");
}

}  // namespace
