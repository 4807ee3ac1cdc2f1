#pragma once
// Reading UTF-8 (what the terminal, the window's text input and the PDF
// fonts speak), one character at a time.
#include <cstddef>
#include <string_view>

namespace utf8 {

enum class State {
  kWhole,       // a character: code and length are its own
  kBroken,      // no character: length bytes to pass over (at least one)
  kUnfinished,  // the text ends inside a character: length bytes wait for the rest
};

struct Decoded {
  char32_t code = 0;  // U+FFFD unless kWhole
  std::size_t length = 1;
  State state = State::kWhole;
};

// The character at text[pos] (pos < text.size()). A lead byte is C2..DF
// (two bytes), E0..EF (three) or F0..F4 (four); any other byte from 80h on
// is broken alone, and a sequence is broken before the first byte that does
// not continue it.
Decoded DecodeAt(std::string_view text, std::size_t pos);

}  // namespace utf8
