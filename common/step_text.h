#pragma once
// Reading a step text: its kind by keyword, its numbers at fixed byte
// positions (counted from 1, a full-width character takes two bytes).
#include <array>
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
// Bytes pos..pos+len-1 (fewer when the text is shorter; "" past its end).
std::string FieldBytes(std::string_view text, int pos, int len);
// The value of those bytes: blanks ignored, reading stops at the first byte
// that cannot continue a decimal number; 0 without digits.
double FieldValue(std::string_view text, int pos, int len);
// The decimal value of a text, as the old BASIC VAL read it.
double TextValue(std::string_view text);
// The default program: outputs 1..8 on and off in turn, steps 17..20 empty.
StepTexts DefaultProgram();
