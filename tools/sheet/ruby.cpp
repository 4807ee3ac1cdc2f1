/*
 * Finds the known words of a label by walking its bytes and taking the longest table word at each
 * place, with its hiragana reading. Kanji outside the table are passed over without a sign;
 * IsKanji lets a caller look for them.
 */
#include "tools/sheet/ruby.h"

#include <array>
#include <utility>

namespace sheet {

namespace {

// The words of the step texts, the branch labels and the name line.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kReadings{{
    {"出力", "しゅつりょく"},
    {"入力", "にゅうりょく"},
    {"時間", "じかん"},
    {"秒", "びょう"},
    {"待", "ま"},
    {"回", "かい"},
    {"飛", "と"},
    {"以上", "いじょう"},
    {"未満", "みまん"},
    {"命令", "めいれい"},
    {"名前", "なまえ"},
    {"年", "ねん"},
    {"組", "くみ"},
    {"番", "ばん"},
    {"終", "お"},
}};

}  // namespace

// Both ranges include their ends; U+3005 is the repetition mark 々, which lies outside them.
bool IsKanji(char32_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || c == 0x3005; }

std::vector<RubyWord> RubyWords(std::string_view label) {
  std::vector<RubyWord> words;
  for (std::size_t i = 0; i < label.size();) {
    std::size_t best = 0;
    std::string_view reading;
    for (const auto& [word, r] : kReadings) {
      // Only a longer match replaces the best one, so the order of the table does not matter. Near
      // the end substr gives a shorter piece, which cannot equal the word.
      if (word.size() > best && label.substr(i, word.size()) == word) {
        best = word.size();
        reading = r;
      }
    }
    if (best) {
      words.push_back({i, i + best, std::string(reading)});
      i += best;
    } else {
      // One byte is enough even inside a character: a UTF-8 continuation byte never starts a word
      // of the table.
      ++i;
    }
  }
  return words;
}

}  // namespace sheet
