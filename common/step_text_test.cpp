/*
 * Checks the step-text readers from the keyword search and single fields up to whole steps and the
 * default program. The texts are written as UTF-8 literals and converted first, because the
 * positions under test count Shift-JIS bytes. Many texts are joined from two parts, so a blank
 * more or less in the first part moves each field after it.
 */
#include "common/step_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/text/sjis.h"

namespace {

std::string S(const char8_t* utf8) { return sjis::Sjis(utf8); }

TEST(StepTextTest, KindFollowsTheFirstKeywordInOrder) {
  const struct {
    std::string text;
    StepKind kind;
  } cases[] = {
      {"", StepKind::kEmpty},
      {S(u8"マイ命令  ｱｲｳ"), StepKind::kMyCommand},
      {S(u8"出力マイ"), StepKind::kMyCommand},  // "マイ" anywhere wins over "出力"
      {S(u8"出力  1　ON"), StepKind::kOutput},
      {S(u8"ｶｳﾝﾀ 3回　　飛べ 5"), StepKind::kCounter},
      {S(u8"時間 10秒"), StepKind::kTime},
      {S(u8"入力 ON　で飛べ  3"), StepKind::kDigitalInput},
      {S(u8"入力 OFFで飛べ  3"), StepKind::kDigitalInput},
      {S(u8"入力2.5V以上で飛べ 3"), StepKind::kAnalogInput},
      {S(u8"入力　ON"), StepKind::kAnalogInput},  // full-width blank: not "入力 O"
      {S(u8"飛べ  7"), StepKind::kJump},
      {S(u8"おわり"), StepKind::kUnrecognised},
      {"   ", StepKind::kUnrecognised},
  };
  // A text of blanks is not empty, so it runs through the whole keyword table before it ends as
  // unrecognised. The message is turned back into UTF-8 to be readable.
  for (const auto& c : cases) EXPECT_EQ(KindOf(c.text), c.kind) << sjis::Utf8(c.text);
}

TEST(StepTextTest, KeywordsAreFoundOnlyAtCharacterBoundaries) {
  // Half-width katakana are also valid trail bytes: after the lead byte 83h,
  // "ｶ" is the second half of one character, and the bytes that follow
  // read "ｳﾝﾀ", not "ｶｳﾝﾀ".
  const std::string split = std::string("\x83") + S(u8"ｶｳﾝﾀ");
  EXPECT_EQ(KindOf(split), StepKind::kUnrecognised);
  // "A" is a whole character of one byte, so the keyword after it starts at a boundary and is
  // found.
  EXPECT_EQ(KindOf("A" + S(u8"ｶｳﾝﾀ")), StepKind::kCounter);
}

TEST(StepTextTest, NumberFieldsReadAsBasicVal) {
  const struct {
    std::string text;
    int pos, len;
    double value;
  } cases[] = {
      {" 5", 1, 2, 5},     {"5 ", 1, 2, 5},     {"05", 1, 2, 5},     {"2.5", 1, 3, 2.5},
      {"  ", 1, 2, 0},     {"ab", 1, 2, 0},     {"", 1, 2, 0},       {"12", 3, 2, 0},  // past the end
      {"1 2", 1, 3, 12},   {"3A", 1, 2, 3},     {"1.2.3", 1, 5, 1.2}, {"-4", 1, 2, -4},
      {"xx17yy", 3, 2, 17}, {"xx1", 3, 2, 1},  // shorter than asked
  };
  // Blanks are dropped even between digits, so "1 2" reads as 12, and the second point ends
  // "1.2.3" at 1.2.
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(FieldValue(c.text, c.pos, c.len), c.value) << "[" << c.text << "] " << c.pos << "," << c.len;
  }
  EXPECT_EQ(FieldBytes("abcdef", 2, 3), "bcd");
  EXPECT_EQ(FieldBytes("abc", 3, 5), "c");
  EXPECT_EQ(FieldBytes("abc", 4, 1), "");
  // Positions count from 1, so 0 yields nothing rather than the first byte.
  EXPECT_EQ(FieldBytes("abc", 0, 2), "");
}

TEST(StepTextTest, FieldsOfTheComposedStepTexts) {
  const std::string output_on = S(u8"出力  3　ON");
  EXPECT_DOUBLE_EQ(FieldValue(output_on, 7, 1), 3);
  EXPECT_EQ(FieldBytes(output_on, 10, 2), "ON");
  // 入力 fills bytes 1-4, 2.5V 5-8, 以上 9-12 and 飛べ 13-16; two blanks follow, which puts the 12 at
  // 19-20.
  const std::string analog = S(u8"入力2.5V以上") + S(u8"飛べ  12");
  EXPECT_DOUBLE_EQ(FieldValue(analog, 5, 3), 2.5);
  EXPECT_EQ(FieldBytes(analog, 9, 4), S(u8"以上"));
  EXPECT_DOUBLE_EQ(FieldValue(analog, 19, 2), 12);
}

TEST(StepTextTest, NamedReadersTakeEachFieldWhereItsKindKeepsIt) {
  // A full-width blank stands in for the two half-width ones, and the digit is still at byte 7.
  const std::string output_off = S(u8"出力　5　OFF");
  EXPECT_EQ(OutputNumber(output_off), 5);
  EXPECT_EQ(OutputOn(output_off), std::optional<bool>(false));
  EXPECT_EQ(OutputOn(S(u8"出力  3　ON")), std::optional<bool>(true));
  EXPECT_EQ(OutputOn(S(u8"出力  3　OX")), std::nullopt);  // neither: the output stays as it is
  EXPECT_EQ(OutputNumber(S(u8"出力  X　ON")), 0);

  // The count field, bytes 6-7, holds a blank and the 2. 回 takes 8-9 and 飛べ→ 10-15, so the target
  // field at 16-17 holds a blank and the 3.
  const std::string counter = S(u8"ｶｳﾝﾀ  2回") + S(u8"飛べ→ 3へ");
  EXPECT_DOUBLE_EQ(CounterCount(counter), 2);
  EXPECT_DOUBLE_EQ(JumpTarget(StepKind::kCounter, counter), 3);
  EXPECT_DOUBLE_EQ(TimeSeconds(S(u8"時間　15秒待つ")), 15);

  // The blank after OFF fills byte 9, where the shorter ON text has two blanks; both bring the
  // target to 16-17.
  const std::string digital_off = S(u8"入力 OFF ") + S(u8"飛べ→12へ");
  EXPECT_TRUE(InputWantsOff(digital_off));
  EXPECT_FALSE(InputWantsOff(S(u8"入力 ON  飛べ→ 2へ")));
  EXPECT_DOUBLE_EQ(JumpTarget(StepKind::kDigitalInput, digital_off), 12);

  const std::string below = S(u8"入力1.2V未満") + S(u8"飛べ→ 7へ");
  EXPECT_DOUBLE_EQ(AdThreshold(below), 1.2);
  EXPECT_EQ(AdTestOf(below), AdTest::kBelow);
  EXPECT_EQ(AdTestOf(S(u8"入力2.5V以上")), AdTest::kAtLeast);
  // This text ends at byte 8, so the field at 9-12 is empty and matches neither word.
  EXPECT_EQ(AdTestOf(S(u8"入力2.5V")), AdTest::kNone);
  EXPECT_DOUBLE_EQ(JumpTarget(StepKind::kAnalogInput, below), 7);

  // The A/D test as the trainer and the simulators make it: a reading equal to
  // the threshold jumps only for 未満; a reading of 0.0196 V steps.
  struct AdCase {
    const char8_t* text;
    double volts;
    bool jumps;
  } ad_cases[] = {
      {u8"入力2.5V以上", 2.5, false}, {u8"入力2.5V以上", 0.0196f * 128, true}, {u8"入力2.5V未満", 2.5, true},
      {u8"入力2.5V未満", 0.0196f * 128, false}, {u8"入力0.0V以上", 0, false}, {u8"入力2.5V", 4.9, false},
  };
  // 0.0196f * 128 is about 2.5088, the first step above 2.5, so it jumps for 以上 and not for 未満.
  // Without either word even 4.9 V does not jump.
  for (const AdCase& c : ad_cases) EXPECT_EQ(AdStepJumps(S(c.text), c.volts), c.jumps) << c.volts;

  EXPECT_DOUBLE_EQ(JumpTarget(StepKind::kJump, S(u8"飛べ→20へ")), 20);
  EXPECT_DOUBLE_EQ(JumpTarget(StepKind::kTime, S(u8"時間　15秒待つ")), 0);  // a time step goes nowhere
  // マイ命令 takes eight bytes and the two blanks 9-10, so the name starts at 11.
  EXPECT_EQ(MyCommandName(S(u8"マイ命令  ｱｲｳ")), S(u8"ｱｲｳ"));
}

TEST(StepTextTest, ReadStepTakesTheFieldsOfItsKindOnly) {
  const Step counter = ReadStep(S(u8"ｶｳﾝﾀ  2回") + S(u8"飛べ→ 3へ"));
  EXPECT_EQ(counter.kind, StepKind::kCounter);
  EXPECT_DOUBLE_EQ(counter.count, 2);
  EXPECT_DOUBLE_EQ(counter.target, 3);
  EXPECT_EQ(counter.on, std::nullopt);  // bytes 10-11 of a counter are no output state
  EXPECT_EQ(counter.output, 0);

  const Step output = ReadStep(S(u8"出力  3　ON"));
  EXPECT_EQ(output.kind, StepKind::kOutput);
  EXPECT_EQ(output.output, 3);
  EXPECT_EQ(output.on, std::optional<bool>(true));
  // ReadStep asks JumpTarget for an output step too, and gets 0 because that kind has no target
  // field.
  EXPECT_DOUBLE_EQ(output.target, 0);

  const Step call = ReadStep(S(u8"マイ命令  ｱｲｳ"));
  EXPECT_EQ(call.kind, StepKind::kMyCommand);
  EXPECT_EQ(call.my_command, S(u8"ｱｲｳ"));
  EXPECT_EQ(ReadStep("").kind, StepKind::kEmpty);
}

TEST(StepTextTest, DefaultProgramSwitchesEachOutputOnThenOff) {
  const StepTexts steps = DefaultProgram();
  EXPECT_EQ(steps[1], S(u8"出力  1　ON"));
  EXPECT_EQ(steps[2], S(u8"出力　1　OFF"));
  EXPECT_EQ(steps[16], S(u8"出力　8　OFF"));
  // 4 bytes for 出力, 2 for the blanks, 1 for the digit, 2 for the full-width blank and 2 for ON
  // make 11; OFF makes it 12.
  EXPECT_EQ(steps[1].size(), 11u);
  EXPECT_EQ(steps[2].size(), 12u);
  for (int n = 1; n <= 8; ++n) {
    const std::string& on = steps[static_cast<std::size_t>(2 * n - 1)];
    const std::string& off = steps[static_cast<std::size_t>(2 * n)];
    EXPECT_EQ(KindOf(on), StepKind::kOutput);
    EXPECT_DOUBLE_EQ(FieldValue(on, 7, 1), n);
    EXPECT_DOUBLE_EQ(FieldValue(off, 7, 1), n);
    EXPECT_EQ(FieldBytes(on, 10, 2), "ON");
    EXPECT_EQ(FieldBytes(off, 10, 2), "OF");
  }
  // Eight pairs fill entries 1..16, so the rest of the program and both outer entries must be
  // empty.
  for (int i : {0, 17, 18, 19, 20, 21}) EXPECT_TRUE(steps[static_cast<std::size_t>(i)].empty()) << i;
}

}  // namespace
