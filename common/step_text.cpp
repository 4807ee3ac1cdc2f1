/*
 * Cuts numbers, states and names out of a Shift-JIS step text by fixed byte positions, after a
 * keyword search has settled which kind of step it is. The field readers do not check the kind
 * themselves, so a caller must pair them with the right one, as ReadStep does. Number fields pass
 * through FieldBytes and TextValue, which turn a short, missing or digitless field into 0 instead
 * of an error.
 */
#include "common/step_text.h"

#include <cstdlib>

#include "platform/text/sjis.h"

namespace {

// Finds a keyword at a character boundary: a byte-wise search could match
// the trail byte of one character and the lead byte of the next.
bool ContainsText(std::string_view text, std::string_view keyword) {
  // Only character starts are tried, so in 83h B6h B3h the second byte is passed over as a trail
  // byte and the search goes on at B3h.
  for (const sjis::Char c : sjis::Chars(text))
    if (text.substr(c.pos).starts_with(keyword)) return true;
  return keyword.empty();
}

}  // namespace

StepKind KindOf(std::string_view text) {
  if (text.empty()) return StepKind::kEmpty;
  struct Keyword {
    std::string bytes;
    StepKind kind;
  };
  // Order matters: "マイ" wins over "出力", "入力 O" over "入力".
  static const Keyword kKeywords[] = {
      {sjis::Sjis(u8"マイ"), StepKind::kMyCommand},   {sjis::Sjis(u8"出力"), StepKind::kOutput},
      {sjis::Sjis(u8"ｶｳﾝﾀ"), StepKind::kCounter},     {sjis::Sjis(u8"時間"), StepKind::kTime},
      {sjis::Sjis(u8"入力 O"), StepKind::kDigitalInput}, {sjis::Sjis(u8"入力"), StepKind::kAnalogInput},
      {sjis::Sjis(u8"飛べ"), StepKind::kJump},
  };
  for (const Keyword& k : kKeywords) {
    if (ContainsText(text, k.bytes)) return k.kind;
  }
  return StepKind::kUnrecognised;
}

int OutputNumber(std::string_view text) { return static_cast<int>(FieldValue(text, 7, 1)); }

std::optional<bool> OutputOn(std::string_view text) {
  // Two bytes are enough to tell the states apart, so OFF arrives here as OF.
  const std::string state = FieldBytes(text, 10, 2);
  if (state == "ON") return true;
  if (state == "OF") return false;
  return std::nullopt;
}

double CounterCount(std::string_view text) { return FieldValue(text, 6, 2); }

double TimeSeconds(std::string_view text) { return FieldValue(text, 7, 2); }

bool InputWantsOff(std::string_view text) { return FieldBytes(text, 6, 2) == "OF"; }

double AdThreshold(std::string_view text) { return FieldValue(text, 5, 3); }

AdTest AdTestOf(std::string_view text) {
  static const std::string kAtLeast = sjis::Sjis(u8"以上");
  static const std::string kBelow = sjis::Sjis(u8"未満");
  const std::string how = FieldBytes(text, 9, 4);
  if (how == kAtLeast) return AdTest::kAtLeast;
  if (how == kBelow) return AdTest::kBelow;
  return AdTest::kNone;
}

bool AdStepJumps(std::string_view text, double volts) {
  // The kind stays kEmpty, since the other overload looks only at the threshold and the test.
  Step step;
  step.threshold = AdThreshold(text);
  step.test = AdTestOf(text);
  return AdStepJumps(step, volts);
}

bool AdStepJumps(const Step& step, double volts) {
  // Both sides are narrowed to float: 1.2 as a double and 1.2 as a float differ, so a comparison
  // across the two types could miss an equal reading.
  const float reading = static_cast<float>(volts);
  const float threshold = static_cast<float>(step.threshold);
  switch (step.test) {
    case AdTest::kAtLeast: return reading > threshold;
    case AdTest::kBelow: return reading <= threshold;
    case AdTest::kNone: break;
  }
  return false;
}

double JumpTarget(StepKind kind, std::string_view text) {
  switch (kind) {
    case StepKind::kCounter:
    case StepKind::kDigitalInput: return FieldValue(text, 16, 2);
    case StepKind::kAnalogInput: return FieldValue(text, 19, 2);
    case StepKind::kJump: return FieldValue(text, 7, 2);
    default: return 0;
  }
}

// The length is only an upper limit that FieldBytes clips at the end of the text; trailing blanks
// stay in the name.
std::string MyCommandName(std::string_view text) { return FieldBytes(text, 11, 1 << 20); }

Step ReadStep(std::string_view text) {
  Step s;
  s.kind = KindOf(text);
  switch (s.kind) {
    case StepKind::kOutput:
      s.output = OutputNumber(text);
      s.on = OutputOn(text);
      break;
    case StepKind::kCounter: s.count = CounterCount(text); break;
    case StepKind::kTime: s.seconds = TimeSeconds(text); break;
    case StepKind::kDigitalInput: s.wants_off = InputWantsOff(text); break;
    case StepKind::kAnalogInput:
      s.threshold = AdThreshold(text);
      s.test = AdTestOf(text);
      break;
    case StepKind::kMyCommand: s.my_command = MyCommandName(text); break;
    default: break;
  }
  s.target = JumpTarget(s.kind, text);
  return s;
}

std::string FieldBytes(std::string_view text, int pos, int len) {
  if (pos < 1 || len <= 0) return {};
  const auto start = static_cast<std::size_t>(pos - 1);
  // substr throws std::out_of_range when start is greater than the size, so a field beyond a short
  // text is answered here.
  if (start >= text.size()) return {};
  return std::string(text.substr(start, static_cast<std::size_t>(len)));
}

double FieldValue(std::string_view text, int pos, int len) { return TextValue(FieldBytes(text, pos, len)); }

double TextValue(std::string_view text) {
  // Gather the number without its blanks, then read it: a sign first, the
  // digits, one decimal point.
  std::string number;
  bool digits = false;
  bool point = false;
  for (const char c : text) {
    if (c == ' ') continue;
    // A sign counts only before everything else: "- 4" gives -4, while "1-2" stops at the sign and
    // gives 1.
    if ((c == '-' || c == '+') && number.empty()) {
      number += c;
    } else if (c >= '0' && c <= '9') {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  return std::strtod(number.c_str(), nullptr);
}

StepTexts DefaultProgram() {
  StepTexts steps{};
  for (int n = 1; n <= 8; ++n) {
    const std::string digit(1, static_cast<char>('0' + n));
    // Two half-width blanks here and one full-width blank below both take two bytes, so the digit
    // lands on byte 7 either way; n = 3 fills entries 5 and 6.
    steps[static_cast<std::size_t>(2 * n - 1)] = sjis::Sjis(u8"出力  ") + digit + sjis::Sjis(u8"　ON");
    steps[static_cast<std::size_t>(2 * n)] = sjis::Sjis(u8"出力　") + digit + sjis::Sjis(u8"　OFF");
  }
  return steps;
}
