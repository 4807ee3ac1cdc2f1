// The interpreter: step kinds, their fields, targets and the ends of a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trainer/run/run_test_fixture.h"

namespace {

using run_test::Bench;
using run_test::Looks;
using run_test::PortWrites;
using run_test::Program;
using run_test::Script;
using run_test::Timed;
using run_test::Tones;

// One program and what it must leave behind. For a run that ends on an empty step, end_step is
// that step: a single output step ends at 2.
struct KindCase {
  const char* what;
  std::vector<std::string> steps;
  std::string keys;
  std::vector<int> out40;  // every byte written to port 40h, the end's 0 included
  int end_step;            // CurrentStep when the run ended
};

// Does the work of Program for a list built at run time: entry i goes to slot i + 1, and slot 0
// stays empty.
StepTexts Steps(const std::vector<std::string>& utf8) {
  StepTexts out{};
  for (std::size_t i = 0; i < utf8.size(); ++i) out[i + 1] = run_test::S(utf8[i]);
  return out;
}

// Output n is bit n - 1 of the byte, so outputs 1 and 3 write 1, then 1 + 4 = 5, then the end's 0.
// In the condition cases a jump skips step 2 and writes only 2, while going on writes 1 and then
// 3. A counter of 3 jumps back three times, so its section runs four times in all.
TEST(StepLoop, StepKindsAndTheirFields) {
  const std::vector<KindCase> cases = {
      {"output 8 alone", {"出力  8　ON"}, "", {128, 0}, 2},
      {"outputs 1 and 3", {"出力  1　ON", "出力  3　ON"}, "", {1, 5, 0}, 3},
      {"a repeated state is written again", {"出力  1　ON", "出力  1　ON", "出力　1　OFF", "出力　1　OFF"}, "", {1, 1, 0, 0, 0}, 5},
      {"an output digit outside 1-8", {"出力  9　ON", "出力  0　ON"}, "", {0, 0, 0}, 3},
      {"jump target blank and 5", {"飛べ   3", "出力  1　ON", "出力  2　ON"}, "", {2, 0}, 4},
      {"jump target 5 and blank", {"飛べ  3 ", "出力  1　ON", "出力  2　ON"}, "", {2, 0}, 4},
      {"jump target 0 and 5", {"飛べ  03", "出力  1　ON", "出力  2　ON"}, "", {2, 0}, 4},
      {"jump target without digits is step 0", {"飛べ  ｘ", "出力  1　ON"}, "", {0}, 0},
      {"jump target 0", {"飛べ   0", "出力  1　ON"}, "", {0}, 0},
      {"jump target above 20", {"飛べ  25", "出力  1　ON"}, "", {0}, 25},
      {"unrecognised kind ends the run", {"出力  1　ON", "なにか", "出力  2　ON"}, "", {1, 0}, 2},
      {"digital OFF condition met", {"入力 OFF 飛べ   3", "出力  1　ON", "出力  2　ON"}, "INPUT OFF\n", {2, 0}, 4},
      {"digital OFF condition not met", {"入力 OFF 飛べ   3", "出力  1　ON", "出力  2　ON"}, "INPUT ON\n", {1, 3, 0}, 4},
      {"digital ON condition met", {"入力 ON  飛べ   3", "出力  1　ON", "出力  2　ON"}, "INPUT ON\n", {2, 0}, 4},
      {"analogue 以上 2.5 at 3.92 V", {"入力2.5V以上飛べ   3", "出力  1　ON", "出力  2　ON"}, "AD 200\n", {2, 0}, 4},
      {"analogue 以上 2.5 at 1.96 V", {"入力2.5V以上飛べ   3", "出力  1　ON", "出力  2　ON"}, "AD 100\n", {1, 3, 0}, 4},
      {"analogue 未満 2.5 at 1.96 V", {"入力2.5V未満飛べ   3", "出力  1　ON", "出力  2　ON"}, "AD 100\n", {2, 0}, 4},
      {"analogue 未満 equal reading jumps", {"入力4.9V未満飛べ   3", "出力  1　ON", "出力  2　ON"}, "AD 250\n", {2, 0}, 4},
      {"analogue 以上 equal reading goes on", {"入力4.9V以上飛べ   3", "出力  1　ON", "出力  2　ON"}, "AD 250\n", {1, 3, 0}, 4},
      {"analogue 以上 0.0 at 0.00 V", {"入力0.0V以上飛べ   3", "出力  1　ON", "出力  2　ON"}, "AD 0\n", {1, 3, 0}, 4},
      {"counter 3 runs its section 4 times", {"出力  1　ON", "ｶｳﾝﾀ  3回飛べ   1"}, "", {1, 1, 1, 1, 0}, 3},
      {"counter 0 goes on at once", {"出力  1　ON", "ｶｳﾝﾀ  0回飛べ   1"}, "", {1, 0}, 3},
      {"counter 3 to itself", {"ｶｳﾝﾀ  3回飛べ   1", "出力  1　ON"}, "", {1, 0}, 3},
      {"time step of 0 seconds", {"時間   0秒", "出力  1　ON"}, "", {1, 0}, 3},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b(c.keys, Steps(c.steps));
    b.Run();
    EXPECT_EQ(PortWrites(*b.m, 0x40), c.out40);
    // CurrentStep is set before its range is checked, so a jump to 25 ends with 25 and not with
    // the step that jumped.
    EXPECT_EQ(b.t.CurrentStep, c.end_step);
    // A run must not alter the program table.
    EXPECT_EQ(b.t.Steps, Steps(c.steps));
  }
}

TEST(StepLoop, MyCommandWinsOverOutput) {
  // The name holds the output keyword: the step is a call, not an output.
  Bench b("", Program({"マイ命令  出力1", "出力  3　ON"}));
  // The called program is read from the bench's data directory, so it has to be saved before the
  // run.
  b.Save("出力1", {"出力  2　ON"});
  b.Run();
  // Output 2 stays on after the return: the called program writes 2, then the caller's output 3
  // makes it 2 + 4 = 6, and the end writes 0.
  EXPECT_EQ(PortWrites(*b.m, 0x40), (std::vector<int>{2, 6, 0}));
  // The called steps take the place of the caller's while they run; the caller's table must be
  // back afterwards.
  EXPECT_EQ(b.t.Steps, Program({"マイ命令  出力1", "出力  3　ON"}));
}

// The end message stands on the row of the step where the run stopped, step + 2. The tones tell
// the ends apart: 4000 for an empty step, 500 for ESC, none for the others.
struct EndCase {
  const char* what;
  StepTexts steps;
  std::vector<Timed> keys;
  int end_row;  // the row of the end message
  std::vector<int> tones;
};

// ESC in the start pause is taken on the first pass, while CurrentStep is still 0, hence row 2.
// Step 21 gives row 23, and a target of 30 must not go below that row.
TEST(StepLoop, EndMessageRow) {
  StepTexts full = Program({"飛べ  20"});
  full[20] = run_test::S("出力  1　ON");
  const std::vector<EndCase> cases = {
      {"empty table", {}, {}, 3, {4000}},
      {"ESC during the start pause", Program({"出力  1　ON"}), {{1.0, "ESC"}}, 2, {500}},
      {"unrecognised step 2", Program({"出力  1　ON", "なにか"}), {}, 4, {}},
      {"step 20 runs on to step 21", full, {}, 23, {}},
      {"target above 21", Program({"飛べ  30"}), {}, 23, {}},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Timed> keys = c.keys;
    auto looks = Looks(0.5, 4, 0.05);
    // The looks can simply be appended, because Script sorts all items by time.
    keys.insert(keys.end(), looks.begin(), looks.end());
    Bench b(Script(keys), c.steps);
    b.Watch();
    b.Run();
    // Searches every look for the message, since the moment at which it appears differs from case
    // to case.
    EXPECT_EQ(b.RowShowing(29, " プログラム終了"), c.end_row);
    EXPECT_EQ(Tones(*b.m), c.tones);
  }
}

TEST(StepLoop, StepMarkAndStartMessage) {
  StepTexts full{};
  for (int i = 1; i <= 20; ++i) full[i] = run_test::S("時間   1秒");
  // Step 1 jumps straight to 20, so the last row is reached within the 3.5 s of looks without
  // waiting through the steps between.
  full[1] = run_test::S("飛べ  20");
  Bench b(Script(Looks(0.1, 3.5, 0.1)), full);
  b.Watch();
  b.Run();
  const run_test::Seen* start = b.FirstShowing(2, 29, " プログラムスタート ");
  // FirstShowing returns nullptr when no look matches, so the test has to stop before using it.
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->Colour(2, 29), 0);
  EXPECT_EQ(start->Pixel(224, 24), 6);  // the yellow bar behind row 2
  EXPECT_EQ(start->Pixel(416, 24), 6);
  // Step 20 waits its second with the red mark behind row 22.
  const run_test::Seen* twenty = b.FirstShowing(22, 53, " 1 秒");
  ASSERT_NE(twenty, nullptr);
  EXPECT_EQ(twenty->Colour(22, 53), 5);
  // At 8 pixels a column, x = 224 is column 29, where the step text starts, and x = 416 is column
  // 53, where the progress starts: the mark lies behind both.
  EXPECT_EQ(twenty->Pixel(224, 344), 4);
  EXPECT_EQ(twenty->Pixel(416, 344), 4);
  EXPECT_EQ(twenty->Pixel(300, 24), 7);  // the start bar is gone, step 1's mark too
  // y = 24 lies in text row 2 and y = 40 in row 3, the row of step 1.
  EXPECT_EQ(twenty->Pixel(300, 40), 7);
  EXPECT_EQ(twenty->Row(2, 28, 23), std::string(23, ' '));
}

}  // namespace
