/*
 * Decodes one UTF-8 sequence from its lead byte and keeps no state, so a caller walks a text by
 * adding each returned length to its position.
 */
#include "platform/text/utf8.h"

#include <cstdint>

namespace utf8 {

Decoded DecodeAt(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<std::uint8_t>(text[pos]);
  if (lead < 0x80) return {lead, 1, State::kWhole};
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length == 0) return {U'\uFFFD', 1, State::kBroken};
  // The mask keeps the lead byte's payload bits: for three bytes 7Fh >> 3 is 0Fh, so E3h gives 3.
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (pos + i >= text.size()) return {U'\uFFFD', i, State::kUnfinished};
    const auto next = static_cast<std::uint8_t>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return {U'\uFFFD', i, State::kBroken};
    code = code << 6 | (next & 0x3F);
  }
  return {code, length, State::kWhole};
}

}  // namespace utf8
