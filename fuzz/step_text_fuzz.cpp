// Step-text reading: the kind of any bytes and the value of every number
// field the run engine and the simulators read, at their byte positions and
// at any position and length.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/step_text.h"
#include "fuzz/fuzz_desk.h"

namespace {

struct Field {
  int pos;
  int len;
};

// Every field a step kind reads, and the choice menu's line number.
constexpr Field kFields[] = {{7, 1},  {10, 2}, {6, 2},  {16, 2}, {7, 2},       {5, 3},
                             {9, 4},  {19, 2}, {1, 3},  {11, 1 << 20}, {0, 5}, {-3, 2}};

void CheckField(std::string_view text, int pos, int len) {
  const std::string bytes = FieldBytes(text, pos, len);
  std::string expected;
  if (pos >= 1 && len > 0 && static_cast<std::size_t>(pos - 1) < text.size()) {
    expected = std::string(text.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(len)));
  }
  if (bytes != expected) fuzz::Fail("FieldBytes is not the bytes at its position");
  const double value = FieldValue(text, pos, len);
  if (std::isnan(value)) fuzz::Fail("FieldValue is not a number");
  // A field of n bytes holds at most n digits.
  if (len >= 1 && len <= 4 && std::fabs(value) >= std::pow(10.0, len)) fuzz::Fail("FieldValue beyond its digits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  const StepKind kind = KindOf(text);
  if ((kind == StepKind::kEmpty) != text.empty()) fuzz::Fail("KindOf calls a text empty that is not");
  for (const Field& f : kFields) CheckField(text, f.pos, f.len);
  // Any position and length: the first two bytes choose them for the rest.
  if (size >= 2) {
    CheckField(text.substr(2), static_cast<std::int8_t>(data[0]), static_cast<std::int8_t>(data[1]));
  }
  if (std::isnan(TextValue(text))) fuzz::Fail("TextValue is not a number");
  return 0;
}
