#include "platform/host/window_text_input.h"

#include <cstdint>
#include <vector>

#include "platform/text/utf8.h"

namespace platform::window {
namespace {

// Decodes one UTF-8 character at text[i]; U+FFFD for a broken sequence.
char32_t Next(std::string_view text, std::size_t& i) {
  const utf8::Decoded c = utf8::DecodeAt(text, i);
  i += c.length;
  return c.code;
}

// Full-width katakana U+30A1..U+30F6 -> half-width bytes; 0 = none. Voiced
// forms add DEh (dakuten) or DFh (handakuten) after the base kana.
std::string KatakanaHalf(char32_t cp) {
  // U+30A1 onwards, two bytes per entry: base, mark (0 = none).
  static const std::uint8_t kTable[][2] = {
      {0xA7, 0}, {0xB1, 0}, {0xA8, 0}, {0xB2, 0}, {0xA9, 0}, {0xB3, 0}, {0xAA, 0}, {0xB4, 0},  // ァアィイゥウェエ
      {0xAB, 0}, {0xB5, 0}, {0xB6, 0}, {0xB6, 0xDE}, {0xB7, 0}, {0xB7, 0xDE}, {0xB8, 0},      // ォオカガキギク
      {0xB8, 0xDE}, {0xB9, 0}, {0xB9, 0xDE}, {0xBA, 0}, {0xBA, 0xDE}, {0xBB, 0}, {0xBB, 0xDE},  // グケゲコゴサザ
      {0xBC, 0}, {0xBC, 0xDE}, {0xBD, 0}, {0xBD, 0xDE}, {0xBE, 0}, {0xBE, 0xDE}, {0xBF, 0},    // シジスズセゼソ
      {0xBF, 0xDE}, {0xC0, 0}, {0xC0, 0xDE}, {0xC1, 0}, {0xC1, 0xDE}, {0xAF, 0}, {0xC2, 0},    // ゾタダチヂッツ
      {0xC2, 0xDE}, {0xC3, 0}, {0xC3, 0xDE}, {0xC4, 0}, {0xC4, 0xDE}, {0xC5, 0}, {0xC6, 0},    // ヅテデトドナニ
      {0xC7, 0}, {0xC8, 0}, {0xC9, 0}, {0xCA, 0}, {0xCA, 0xDE}, {0xCA, 0xDF}, {0xCB, 0},       // ヌネノハバパヒ
      {0xCB, 0xDE}, {0xCB, 0xDF}, {0xCC, 0}, {0xCC, 0xDE}, {0xCC, 0xDF}, {0xCD, 0},            // ビピフブプヘ
      {0xCD, 0xDE}, {0xCD, 0xDF}, {0xCE, 0}, {0xCE, 0xDE}, {0xCE, 0xDF}, {0xCF, 0}, {0xD0, 0},  // ベペホボポマミ
      {0xD1, 0}, {0xD2, 0}, {0xD3, 0}, {0xAC, 0}, {0xD4, 0}, {0xAD, 0}, {0xD5, 0}, {0xAE, 0},  // ムメモャヤュユョ
      {0xD6, 0}, {0xD7, 0}, {0xD8, 0}, {0xD9, 0}, {0xDA, 0}, {0xDB, 0}, {0xDC, 0}, {0xDC, 0},  // ヨラリルレロヮワ
      {0xB2, 0}, {0xB4, 0}, {0xA6, 0}, {0xDD, 0}, {0xB3, 0xDE}, {0xB6, 0}, {0xB9, 0},          // ヰヱヲンヴヵヶ
  };
  if (cp < 0x30A1 || cp > 0x30F6) return {};
  const auto& e = kTable[cp - 0x30A1];
  std::string out(1, static_cast<char>(e[0]));
  if (e[1] != 0) out += static_cast<char>(e[1]);
  return out;
}

}  // namespace

std::string TypedSjis(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = Next(utf8, i);
    if (cp >= 0xFF01 && cp <= 0xFF5E) cp -= 0xFEE0;  // full-width ASCII
    if (cp == 0x3000) cp = ' ';
    if (cp >= 0x3041 && cp <= 0x3096) cp += 0x60;  // hiragana as katakana
    if (cp >= 0x20 && cp <= 0x7E) {
      out += static_cast<char>(cp);
    } else if (cp >= 0xFF61 && cp <= 0xFF9F) {
      out += static_cast<char>(0xA1 + (cp - 0xFF61));
    } else if (const std::string kana = KatakanaHalf(cp); !kana.empty()) {
      out += kana;
    } else {
      switch (cp) {
        case 0x3002: out += '\xA1'; break;  // 。
        case 0x300C: out += '\xA2'; break;  // 「
        case 0x300D: out += '\xA3'; break;  // 」
        case 0x3001: out += '\xA4'; break;  // 、
        case 0x30FB: out += '\xA5'; break;  // ・
        case 0x30FC: out += '\xB0'; break;  // ー
        case 0x309B: out += '\xDE'; break;  // ゛
        case 0x309C: out += '\xDF'; break;  // ゜
        default: break;  // no single-byte form: dropped
      }
    }
  }
  return out;
}

}  // namespace platform::window
