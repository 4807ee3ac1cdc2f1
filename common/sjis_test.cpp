#include "common/sjis.h"

#include <gtest/gtest.h>

#include <stdexcept>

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
