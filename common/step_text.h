#pragma once
// Reading a step text: its kind by keyword, its numbers at fixed byte
// positions (counted from 1, a full-width character takes two bytes).
#include <array>
#include <optional>
#include <string>
#include <string_view>

// 22 step texts, entries 0..21; steps 1..20 are the program, 0 and 21 stay empty.
using StepTexts = std::array<std::string, 22>;

enum class StepKind {
  kEmpty,
  kMyCommand,     // "マイ": name from byte 11 to the end
  kOutput,        // "出力": number at 7, "ON"/"OF" at 10-11
  kCounter,       // "ｶｳﾝﾀ": count at 6-7, target at 16-17
  kTime,          // "時間": seconds at 7-8
  kDigitalInput,  // "入力 O": "OF" at 6-7, target at 16-17
  kAnalogInput,   // "入力": volts at 5-7, "以上"/"未満" at 9-12, target at 19-20
  kJump,          // "飛べ": target at 7-8
  kUnrecognised,
};

// The first keyword found, in the order of the table above, decides.
StepKind KindOf(std::string_view text);

// The fields of a step, each read where its kind keeps it (the table above).
// Numbers come as the field's value (FieldValue): each program rounds or
// cuts a step number its own way.
//
// 出力: the output number (0 when the byte is no digit); "ON" on, "OF" off,
// anything else leaves the output as it is.
int OutputNumber(std::string_view text);
std::optional<bool> OutputOn(std::string_view text);
// ｶｳﾝﾀ: how many times the counter lets the flow go on to its target.
double CounterCount(std::string_view text);
// 時間: the seconds to wait.
double TimeSeconds(std::string_view text);
// 入力 O: the input wanted for the jump is off ("OF"), else on.
bool InputWantsOff(std::string_view text);
// 入力: the threshold in volts, and how the reading is held against it.
enum class AdTest { kNone, kAtLeast, kBelow };  // 以上: above it; 未満: at or below it
double AdThreshold(std::string_view text);
AdTest AdTestOf(std::string_view text);
// The A/D step jumps for this reading: compared in single precision, as the
// reading is computed (a reading equal to the threshold jumps only for 未満).
bool AdStepJumps(std::string_view text, double volts);
// The step a counter, an input or a jump goes to (0 for the other kinds).
double JumpTarget(StepKind kind, std::string_view text);
// マイ: the name of the saved program it calls.
std::string MyCommandName(std::string_view text);

// A step text read once: its kind and the fields that kind keeps, by the
// readers above (the other fields stay as they are here).
struct Step {
  StepKind kind = StepKind::kEmpty;
  int output = 0;               // 出力
  std::optional<bool> on;       // 出力
  double count = 0;             // ｶｳﾝﾀ
  double seconds = 0;           // 時間
  bool wants_off = false;       // 入力 O
  double threshold = 0;         // 入力
  AdTest test = AdTest::kNone;  // 入力
  double target = 0;            // ｶｳﾝﾀ, 入力 O, 入力, 飛べ
  std::string my_command;       // マイ
};
Step ReadStep(std::string_view text);
// AdStepJumps for a step already read.
bool AdStepJumps(const Step& step, double volts);

// Bytes pos..pos+len-1 (fewer when the text is shorter; "" past its end).
std::string FieldBytes(std::string_view text, int pos, int len);
// The value of those bytes: blanks ignored, reading stops at the first byte
// that cannot continue a decimal number; 0 without digits.
double FieldValue(std::string_view text, int pos, int len);
// The decimal value of a text, as the old BASIC VAL read it.
double TextValue(std::string_view text);
// The default program: outputs 1..8 on and off in turn, steps 17..20 empty.
StepTexts DefaultProgram();
