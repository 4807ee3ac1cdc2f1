/*
 * Runs a table of byte strings through the decoder at position 0 and compares code, length and
 * state, for characters of one to four bytes, broken sequences and a text that ends early.
 */
#include "platform/text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Test, DecodesWholeCharactersAndPassesOverBrokenBytes) {
  const struct {
    // Built from a literal up to its first zero byte, so a row written this way cannot hold 00h.
    std::string text;
    char32_t code;
    std::size_t length;
    utf8::State state;
  } cases[] = {
      {"A", U'A', 1, utf8::State::kWhole},
      {"\xC3\xA9", U'\u00E9', 2, utf8::State::kWhole},
      {"\xEF\xBD\xB1", U'\uFF71', 3, utf8::State::kWhole},          // half-width ｱ
      {"\xF0\x9F\x98\x80", U'\U0001F600', 4, utf8::State::kWhole},
      {"\x80", U'\uFFFD', 1, utf8::State::kBroken},                 // a continuation alone
      {"\xC1\x81", U'\uFFFD', 1, utf8::State::kBroken},             // an overlong 'A' is no 'A'
      {"\xF5\x80\x80\x80", U'\uFFFD', 1, utf8::State::kBroken},
      {"\xE3\x81" "A", U'\uFFFD', 2, utf8::State::kBroken},         // the 'A' is read next
      {"\xE3\x81", U'\uFFFD', 2, utf8::State::kUnfinished},
  };
  for (const auto& c : cases) {
    // The row's string outlives the view passed here.
    const utf8::Decoded d = utf8::DecodeAt(c.text, 0);
    EXPECT_EQ(d.code, c.code) << c.text;
    EXPECT_EQ(d.length, c.length) << c.text;
    EXPECT_EQ(d.state, c.state) << c.text;
  }
}

}  // namespace
