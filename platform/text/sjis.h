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
// A byte that can follow a lead byte (40h..FCh except 7Fh).
bool IsTrail(std::uint8_t byte);
// Length in bytes of the character starting at text[i] (1 or 2).
int CharLength(std::string_view text, std::size_t i);

// One character of a text: where it starts and its bytes. A lead byte
// followed by any byte makes a double-byte character; a lead byte that ends
// the text stands alone.
struct Char {
  std::size_t pos = 0;
  std::string_view bytes;
  bool IsDouble() const { return bytes.size() == 2; }
  // The single byte, or lead << 8 | trail.
  std::uint16_t Code() const {
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    return IsDouble() ? static_cast<std::uint16_t>(lead << 8 | static_cast<std::uint8_t>(bytes[1])) : lead;
  }
};

// The characters of a text in order, so that no walk ever looks at a trail
// byte as a character of its own:  for (const sjis::Char c : sjis::Chars(text))
struct Chars {
  explicit Chars(std::string_view t) : text(t) {}
  std::string_view text;

  struct iterator {
    std::string_view text;
    std::size_t pos = 0;
    Char operator*() const { return {pos, text.substr(pos, static_cast<std::size_t>(CharLength(text, pos)))}; }
    iterator& operator++() {
      pos += static_cast<std::size_t>(CharLength(text, pos));
      return *this;
    }
    bool operator==(const iterator& other) const { return pos == other.pos; }
  };
  iterator begin() const { return {text, 0}; }
  iterator end() const { return {text, text.size()}; }
};

// The longest start of a text that has at most `limit` bytes and ends on a
// character boundary (never half of a double-byte character).
std::string_view CutAt(std::string_view text, std::size_t limit);

// Appends one code point to a UTF-8 string.
void AppendUtf8(std::string& out, char32_t cp);
// The Unicode code point of one character (single byte or lead<<8|trail);
// 0xFFFD when it has none.
char32_t CodePoint(std::uint16_t code);
// Shift-JIS double-byte code -> JIS X 0208 code (for the printer).
std::uint16_t ToJis(std::uint16_t sjis_code);

}  // namespace sjis
