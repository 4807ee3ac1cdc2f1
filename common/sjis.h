#pragma once
// Shift-JIS texts. Literal texts are written in UTF-8 in the source and
// converted once; the NEC rows at lead bytes 85h/86h have our own table.
#include <cstdint>
#include <string>
#include <string_view>

namespace sjis {

// UTF-8 -> Shift-JIS (CP932 plus the NEC rows; half-width katakana
// U+FF61..U+FF9F become single bytes A1h..DFh). Throws std::invalid_argument
// for a character that has no Shift-JIS form.
std::string Sjis(std::string_view utf8);
// The same for u8"..." literals (char8_t in C++20).
std::string Sjis(std::u8string_view utf8);
// Shift-JIS -> UTF-8. Bytes that are not valid Shift-JIS become U+FFFD.
std::string Utf8(std::string_view sjis);
// The lead byte of a double-byte character (81h..9Fh, E0h..FCh).
bool IsLead(std::uint8_t byte);
// Length in bytes of the character starting at text[i] (1 or 2).
int CharLength(std::string_view text, std::size_t i);
// The Unicode code point of one character (single byte or lead<<8|trail);
// 0xFFFD when it has none.
char32_t CodePoint(std::uint16_t code);
// Shift-JIS double-byte code -> JIS X 0208 code (for the printer).
std::uint16_t ToJis(std::uint16_t sjis_code);

}  // namespace sjis
