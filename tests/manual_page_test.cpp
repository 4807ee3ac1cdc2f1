// The Japanese manual page as man shows it on an 80-column terminal: Japanese
// runs on across source lines with no space where a line ended, and every
// line still fits (Japanese breaks between any two characters).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += n;
  }
  return out;
}

bool Wide(char32_t c) { return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF01 && c <= 0xFF60); }
bool Punctuation(char32_t c) { return std::u32string_view(U"。、，．：；（）「」『』【】").find(c) != std::u32string_view::npos; }

std::string Rendered(const std::string& page) {
  // What man does: preconv for the UTF-8 source, grotty without overstrikes.
  const std::string command =
      "groff -k -Kutf8 -man -Tutf8 -P-c -P-b -P-u -rLL=78n -rLT=78n '" + page + "' 2>&1";
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  for (char buf[4096]; std::fgets(buf, sizeof buf, p);) out += buf;
  ::pclose(p);
  return out;
}

TEST(ManualPage, TheJapanesePageHasNoStraySpacesAndFitsEightyColumns) {
  const char* src = std::getenv("RIKORO_SOURCE_DIR");
  ASSERT_NE(src, nullptr);
  const std::string text = Rendered(std::string(src) + "/packaging/man/ja/rikoro.1");
  ASSERT_NE(text.find("順序制御の学習キット"), std::string::npos) << text;

  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::u32string u = Decode(line);
    std::size_t columns = 0;
    for (char32_t c : u) columns += Wide(c) ? 2 : 1;
    EXPECT_LE(columns, 80U) << line;
    const std::size_t first = u.find_first_not_of(U' ');
    for (std::size_t i = first + 1; first != std::u32string::npos && i + 1 < u.size(); ++i) {
      if (u[i] != U' ') continue;
      // Spaces between words stay (数字 数字); none belongs beside 。、（）「」.
      const char32_t before = u[i - 1], after = u[i + 1];
      EXPECT_FALSE(Punctuation(before) || Punctuation(after)) << "a space at column " << i << " of: " << line;
    }
  }
}

}  // namespace
