/*
 * Drives the step commands with scripted keys and checks the step text they store, the name they
 * leave in LastCommand and the screen after the return. The commands are called directly, without
 * the command frame, so nothing has repainted the key cell when the checks run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trainer/edit/edit_commands.h"
#include "trainer/edit/edit_test_fixture.h"

namespace {

// The input step's two units, as the -A option names them.
constexpr InputUnit B = InputUnit::kDigital;
constexpr InputUnit A = InputUnit::kAnalog;

class StepEntryTest : public ::testing::Test, public EditFixture {
 protected:
  void SetUp() override { WriteDat(SmallDat()); }
};

TEST_F(StepEntryTest, EachKeyOpensItsSectionAndNamesItself) {
  struct Case {
    void (*command)(Trainer&, platform::Machine&);
    InputUnit input_device;
    const char* name;
    const char* keys;
    const char* stored;
    int unit;
  };
  const Case cases[] = {
      {OutputStepCommand, B, "出力選択", "DOWN\nRET", "出力　1　OFF", 0},
      {TimeStepCommand, B, "時間選択", "RET", "時間　 5秒待つ", 2},
      {CounterStepCommand, B, "ｶｳﾝﾀ選択", "RET\nUP\nRET", "ｶｳﾝﾀ  1回飛べ→ 3へ", 4},
      {JumpStepCommand, B, "飛べ選択", "DOWN\nRET", "飛べ→ 2へ", 6},
      {InputStepCommand, B, "入力選択", "RET\nRET", "入力 ON  飛べ→ 1へ", 8},
      {InputStepCommand, A, "入力選択", "DOWN\nRET\nRET", "入力3.0V未満飛べ→ 1へ", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t = Trainer{};
    t.InputDevice = c.input_device;
    Start(c.keys);
    c.command(t, *m);
    EXPECT_EQ(sjis::Utf8(t.LastCommand), c.name);
    EXPECT_EQ(sjis::Utf8(t.Steps[1]), c.stored);
    // Its key cell is red while the menu is open (the frame paints it back).
    EXPECT_EQ(m->Point(32 * c.unit, 384), 4);
    // The far corner of the cell: unit 2 covers x 64 to 95 and y 384 to 399.
    EXPECT_EQ(m->Point(32 * c.unit + 31, 399), 4);
    // The listing in its editing look stands beside the step list's box.
    EXPECT_EQ(m->ColorAt(3, 25), 3);
    EXPECT_NE(m->Point(100, 40), 0);
  }
}

TEST_F(StepEntryTest, StepGoesToTheFirstEmptyLine) {
  SetSteps({"A1", "A2", "", "A4", "A5", "A6", "", "A8"});
  t.CurrentLine = 7;
  Start("RET\nRET");
  JumpStepCommand(t, *m);
  EXPECT_EQ(sjis::Utf8(t.Steps[3]), "飛べ→ 1へ");
  EXPECT_EQ(t.Steps[7], "");
  t.CurrentLine = 7;
  JumpStepCommand(t, *m);
  EXPECT_EQ(sjis::Utf8(t.Steps[7]), "飛べ→ 1へ");
}

TEST_F(StepEntryTest, FullProgramTakesNoStep) {
  SetSteps(std::vector<std::string>(20, "A"));
  Start("RET\nRET");
  CounterStepCommand(t, *m);
  // With all 20 lines taken the search stops one past the end. Steps needs an element 21 for this,
  // and it must stay empty.
  EXPECT_EQ(t.CurrentLine, 21);
  EXPECT_EQ(StepsUtf8(), std::vector<std::string>(20, "A"));
  EXPECT_EQ(t.Steps[21], "");
}

}  // namespace
