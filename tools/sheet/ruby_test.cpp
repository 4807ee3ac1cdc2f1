// Readings for the kanji of the flowchart's labels.
#include "tools/sheet/ruby.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/text/utf8.h"


namespace {

// The kanji of a UTF-8 label that no known word covers.
std::string Unread(const std::string& label) {
  // Coverage is kept per byte because RubyWord gives byte offsets, so the decoding loop below can
  // look up its own index without converting.
  std::vector<bool> covered(label.size(), false);
  for (const auto& w : sheet::RubyWords(label))
    for (std::size_t i = w.begin; i < w.end; ++i) covered[i] = true;
  std::string missing;
  for (std::size_t i = 0; i < label.size();) {
    const utf8::Decoded d = utf8::DecodeAt(label, i);
    const std::size_t n = d.length;
    const char32_t c = d.code;
    if (sheet::IsKanji(c) && !covered[i]) missing += label.substr(i, n);
    i += n;
  }
  return missing;
}

TEST(Ruby, EveryKanjiOfTheMenuStepsAndTheSheetHasAReading) {
  const char* root = std::getenv("RIKORO_SOURCE_DIR");
  std::ifstream menu(std::filesystem::path(root ? root : ".") / "data" / "rikoro_dat.txt");
  ASSERT_TRUE(menu.good());
  const std::set<std::string> step_sections{"F01", "F02", "F03", "F04", "F05A", "F05B"};
  std::vector<std::string> labels{"マイ命令  X", "以上", "未満", "年", "組", "番", "名前"};
  bool in_steps = false;
  for (std::string line; std::getline(menu, line);) {
    // The menu file may end its lines with CR LF and getline drops only the LF; with the CR left
    // on, neither "/" nor a section name would compare equal.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "/") in_steps = false;
    else if (step_sections.count(line)) in_steps = true;
    else if (in_steps) labels.push_back(line);
  }
  // Keeps the loop below from passing on next to nothing: seven labels are fixed above, so at
  // least 44 must have come from the menu's sections.
  ASSERT_GT(labels.size(), 50u);
  for (const auto& label : labels) EXPECT_EQ(Unread(label), "") << label;
}

TEST(Ruby, WordsAreFoundLongestFirstAtTheirPlace) {
  const auto words = sheet::RubyWords("入力2.5V以上飛べ→ 3へ");
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].reading, "にゅうりょく");
  EXPECT_EQ(words[1].reading, "いじょう");
  // The third word is the kanji alone: its range ends before the kana that follow.
  EXPECT_EQ(std::string("入力2.5V以上飛べ→ 3へ").substr(words[2].begin, words[2].end - words[2].begin), "飛");
  // A kanji word outside the table is reported while the known 出力 beside it is not, which shows
  // that Unread can fail.
  EXPECT_EQ(Unread("電気を出力"), "電気");
}

}  // namespace
