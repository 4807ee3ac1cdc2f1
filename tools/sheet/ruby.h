#pragma once
// Hiragana readings for the kanji of the flowchart's labels. The labels are
// the fixed texts of the menu file, so a small table of their words does.
#include <string>
#include <string_view>
#include <vector>

namespace sheet {

// One word of a label with its reading; byte offsets into the UTF-8 label.
struct RubyWord {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string reading;
};

// The words of the label that the table knows, left to right, longest first.
std::vector<RubyWord> RubyWords(std::string_view utf8_label);

// True for a character of the CJK ideographs (what needs a reading).
bool IsKanji(char32_t c);

}  // namespace sheet
