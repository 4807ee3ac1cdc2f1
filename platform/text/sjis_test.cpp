#include "platform/text/sjis.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

TEST(Sjis, RoundTripOfTheKitsTexts) {
  // Full-width, half-width katakana, a full-width blank and ASCII.
  const std::string text = sjis::Sjis(u8"出力  1　ON ﾌﾟﾛｸﾞﾗﾑ");
  EXPECT_EQ(text.substr(0, 4), "\x8F\x6F\x97\xCD");
  EXPECT_EQ(text.substr(6, 1), "1");
  EXPECT_EQ(text.substr(7, 2), "\x81\x40");
  EXPECT_EQ(static_cast<unsigned char>(text[12]), 0xCC);  // ﾌ
  EXPECT_EQ(sjis::Utf8(text), "出力  1　ON ﾌﾟﾛｸﾞﾗﾑ");
}

TEST(Sjis, NecBoxPiecesShowAsBoxDrawing) {
  EXPECT_EQ(sjis::CodePoint(0x86A2), U'\u2500');
  EXPECT_EQ(sjis::CodePoint(0x86A5), U'\u2503');
  EXPECT_EQ(sjis::CodePoint(0x86B1), U'\u250F');
  EXPECT_EQ(sjis::CodePoint(0x86BD), U'\u251B');
  EXPECT_EQ(sjis::CodePoint(0x86ED), U'\u254B');
  EXPECT_EQ(sjis::Utf8("\x86\xA2\x86\xED"), "─╋");
  // Source text keeps the ordinary JIS box pieces.
  EXPECT_EQ(sjis::Sjis(u8"─"), "\x84\x9F");
}

TEST(Sjis, BadBytesAndCharacters) {
  EXPECT_EQ(sjis::Utf8("\x81"), "\uFFFD");  // a lead byte at the end
  EXPECT_EQ(sjis::Utf8("\xFF" "A"), "\uFFFDA");
  EXPECT_THROW(sjis::Sjis(u8"😀"), std::invalid_argument);
  EXPECT_EQ(sjis::CharLength("\x8F\x6F", 0), 2);
  EXPECT_EQ(sjis::CharLength("\xB1", 0), 1);
}

TEST(Sjis, JisCodesForThePrinter) {
  EXPECT_EQ(sjis::ToJis(0x8140), 0x2121);  // full-width blank
  EXPECT_EQ(sjis::ToJis(0x889F), 0x3021);  // 亜
  EXPECT_EQ(sjis::ToJis(0x8F6F), 0x3D50);  // 出
  EXPECT_EQ(sjis::ToJis(0xEAA4), 0x7426);  // the last JIS kanji
}

TEST(Sjis, Cp932RowsBeyondJis) {
  // NEC specials, IBM extensions and CP932's own forms, which plain Shift-JIS lacks.
  const std::pair<std::uint16_t, char32_t> cases[] = {
      {0x8740, U'\u2460'},  // ①
      {0x8754, U'\u2160'},  // Ⅰ
      {0xFA40, U'\u2170'},  // ⅰ
      {0xFC4B, U'\u9ED1'},  // the last IBM kanji
      {0x8160, U'\uFF5E'},  // CP932's wave dash
      {0xF040, U'\uE000'},  // user-defined area
  };
  for (const auto& [code, cp] : cases) EXPECT_EQ(sjis::CodePoint(code), cp) << std::hex << code;
  EXPECT_EQ(sjis::Sjis(u8"①〜"), "\x87\x40\x81\x60");
}

// A trail byte of 5Ch ("\") or 40h is never a character of its own, and a
// lead byte that ends the text stands alone.
TEST(Sjis, CharactersAndCutsNeverSplitADoubleByteCharacter) {
  const std::string text = "A\x95\x5C\xB1\x82";  // A, 表 (trail 5Ch), ｱ, a lone lead byte
  std::vector<std::pair<std::size_t, std::string>> chars;
  for (const sjis::Char c : sjis::Chars(text)) chars.emplace_back(c.pos, std::string(c.bytes));
  const std::vector<std::pair<std::size_t, std::string>> expected = {{0, "A"}, {1, "\x95\x5C"}, {3, "\xB1"}, {4, "\x82"}};
  EXPECT_EQ(chars, expected);
  EXPECT_EQ((*sjis::Chars(text).begin()).Code(), 'A');
  EXPECT_EQ((*++sjis::Chars(text).begin()).Code(), 0x955C);

  const std::pair<std::size_t, std::string> cuts[] = {{0, ""}, {1, "A"}, {2, "A"}, {3, "A\x95\x5C"}, {9, text}};
  for (const auto& [limit, cut] : cuts) EXPECT_EQ(sjis::CutAt(text, limit), cut) << limit;
  EXPECT_TRUE(sjis::IsTrail(0x5C) && sjis::IsTrail(0xFC) && !sjis::IsTrail(0x7F) && !sjis::IsTrail(0x3F));
}

TEST(Sjis, Utf8EncoderWritesEachLength) {
  std::string out;
  for (const char32_t cp : {U'A', U'\u00A2', U'\u2500', U'\U0001F600'}) sjis::AppendUtf8(out, cp);
  EXPECT_EQ(out, "A\xC2\xA2\xE2\x94\x80\xF0\x9F\x98\x80");
}
