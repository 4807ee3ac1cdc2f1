// The run screen: lamps, buses, the input lamp, the meter and their texts.
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/golden.h"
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

TEST(RunScreen, PanelWithOutputsAndBothInputs) {
  std::vector<Timed> keys = {{0, "INPUT ON"}, {0, "AD 0"}, {3.5, "SNAP look"}};
  Bench b(Script(keys), Program({"出力  3　ON", "入力 ON  飛べ   3", "入力2.5V以上飛べ   4", "時間   5秒"}));
  const run_test::Seen& s = LookDuringWait(b);
  // Output lamps: 3 lit, the others dark, each wired to the bus.
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    const int lit = n == 3;
    EXPECT_EQ(s.Pixel(29, LampY(n)), lit ? 6 : 0) << "inside";
    EXPECT_EQ(s.Pixel(19, LampY(n)), lit ? 6 : 1) << "outline";
    EXPECT_EQ(s.Pixel(40, LampY(n)), lit ? 6 : 1) << "stub";
    EXPECT_EQ(s.Pixel(148, 10 * n + 140), lit ? 6 : 1) << "wire end";
    EXPECT_TRUE(s.Shows(2 * n + 1, 1, " " + std::to_string(n) + " "));
    EXPECT_EQ(s.Colour(2 * n + 1, 2), 7);
  }
  // Output bus and its label.
  EXPECT_EQ(s.Pixel(149, 96), 1);
  EXPECT_EQ(s.Pixel(158, 288), 1);
  EXPECT_EQ(s.Pixel(148, 96), 0);
  EXPECT_TRUE(s.Shows(9, 14, "出力"));
  EXPECT_EQ(s.Colour(9, 14), 7);
  // Input bus, label, digital lamp (ON) and the wires at rest.
  EXPECT_EQ(s.Pixel(481, 128), 1);
  EXPECT_EQ(s.Pixel(489, 271), 1);
  EXPECT_EQ(s.Pixel(490, 127), 0);
  EXPECT_TRUE(s.Shows(13, 63, "入力"));
  EXPECT_EQ(s.Pixel(598, 192), 6);
  EXPECT_EQ(s.Pixel(576, 192), 1);
  EXPECT_EQ(s.Pixel(620, 192), 1);
  EXPECT_EQ(s.Pixel(598, 170), 1);
  EXPECT_EQ(s.Pixel(598, 169), 0);
  EXPECT_EQ(s.Pixel(520, 192), 1);
  EXPECT_EQ(s.Pixel(544, 250), 1);
  EXPECT_EQ(s.Pixel(570, 298), 1);
  // Meter at 0 V: black inside, one red line at the bottom.
  EXPECT_EQ(s.Pixel(586, 37), 1);
  EXPECT_EQ(s.Pixel(596, 279), 1);
  EXPECT_EQ(s.Pixel(590, 39), 0);
  EXPECT_EQ(s.Pixel(590, 277), 0);
  EXPECT_EQ(s.Pixel(590, 278), 4);
  for (int i = 0; i <= 5; ++i) {
    EXPECT_TRUE(s.Shows(18 - 3 * i, 76, std::to_string(i) + ".0"));
    EXPECT_EQ(s.Colour(18 - 3 * i, 76), 7);
  }
  EXPECT_TRUE(s.Shows(19, 74, "0.00"));
  EXPECT_EQ(s.Colour(19, 74), 6);
  EXPECT_TRUE(s.Shows(19, 79, "V"));
  EXPECT_EQ(s.Colour(19, 79), 7);
  // The cell of F7 is red while the run lasts and yellow after it.
  EXPECT_EQ(s.Pixel(416, 384), 4);
  EXPECT_EQ(s.Pixel(448, 399), 4);
  EXPECT_EQ(b.Pixel(420, 390), 6);
}

TEST(RunScreen, MeterAtFullScaleReachesTheTop) {
  Bench b(Script({{0, "NOAD"}, {3, "SNAP look"}, {3.5, "ESC"}}), Program({"入力2.5V以上飛べ   1"}));
  const run_test::Seen& s = LookDuringWait(b);
  EXPECT_EQ(s.Pixel(590, 38), 4);
  EXPECT_EQ(s.Pixel(590, 39), 4);
  EXPECT_EQ(s.Pixel(590, 278), 4);
  EXPECT_TRUE(s.Shows(19, 74, "5.00"));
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
