#include "trainer/shell/start_options.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/text/sjis.h"

namespace {

// The input step's two units, as the -A option names them.
constexpr InputUnit B = InputUnit::kDigital;
constexpr InputUnit A = InputUnit::kAnalog;

std::set<int> Disabled(const Trainer& t) {
  std::set<int> out;
  for (int n = 0; n <= 20; ++n) {
    if (t.FunctionDisabled[static_cast<std::size_t>(n)] == 1) out.insert(n);
  }
  return out;
}

TEST(StartOptionsTest, CommandLineOptions) {
  const struct {
    std::string line;
    bool help;
    InputUnit device;
    std::set<int> disabled;
  } cases[] = {
      {"", false, B, {}},
      {"-A", false, A, {}},
      {"-A -K 3 5", false, A, {3, 5}},
      {"-K 3  5", false, B, {3, 5}},            // two blanks: an empty token between
      {"-K 0 21 X 2.9", false, B, {2}},         // out of range, no digits, rounded down
      {"-K 3 -A 5", false, A, {3}},             // the list ends at the next "-"
      {"-K 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20", false, B,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {"-K3 7", false, B, {3, 7}},
      {"-K 11", false, B, {11}},
      {"-K", false, B, {}},
      {"XYZ-A", false, A, {}},                  // found anywhere, not by position
      {"-K 4 -K 6", false, B, {4}},             // only after the first -K
      {"-A -K 3 ?", true, B, {}},               // "?" anywhere: nothing else is applied
      {"?", true, B, {}},
  };
  for (const auto& c : cases) {
    Trainer t;
    EXPECT_EQ(ApplyOptions(t, c.line), c.help) << c.line;
    EXPECT_EQ(t.InputDevice, c.device) << c.line;
    EXPECT_EQ(Disabled(t), c.disabled) << c.line;
  }
}

TEST(StartOptionsTest, DataDirFromTheEnvironment) {
  const struct {
    std::string rkdata, RKDATA, dir;
  } cases[] = {
      {"", "", ""},
      {"", "B", "B\\"},
      {"", "B:\\DATA\\", "B:\\DATA\\"},
      {"B:\\DATA\\", "", "B:\\DATA\\"},
      {"A:", "C:\\X", "A:\\"},  // the lower-case name first
      {"", "B:", "B:\\"},
      // 表 is 95h 5Ch: its trail byte is no backslash.
      {"", sjis::Sjis(u8"C:\\表"), sjis::Sjis(u8"C:\\表\\")},
      {"", sjis::Sjis(u8"C:\\表\\"), sjis::Sjis(u8"C:\\表\\")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DataDirFrom(c.rkdata, c.RKDATA), c.dir) << "[" << c.rkdata << "] [" << c.RKDATA << "]";
  }
}

}  // namespace
