// The built RIKORO.DAT: every menu item keeps the byte layout the step
// reader relies on, and every help page fits its screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "common/step_text.h"

namespace {

struct DatFile {
  std::vector<std::string> lines;  // Shift-JIS, without CR LF
  // Starts true and is cleared for good by the first line that ends in LF without CR.
  bool crlf_everywhere = true;
};

// Splits at LF and drops a CR before it: for "F01" CR LF the LF is at 4 and the byte at 3 is CR,
// so three bytes are kept and the next line starts at 5.
DatFile ReadBuiltDat() {
  const char* build = std::getenv("RIKORO_BUILD_DIR");
  const std::string path = std::string(build ? build : ".") + "/data/RIKORO.DAT";
  std::ifstream in(path, std::ios::binary);
  // A function that returns a value cannot use ASSERT, so a missing file is reported here and the
  // reading goes on with no bytes, giving no lines.
  EXPECT_TRUE(in) << path;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DatFile dat;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t lf = bytes.find('\n', start);
    const std::size_t end = lf == std::string::npos ? bytes.size() : lf;
    // The test for an empty line comes first because bytes[end - 1] would otherwise reach before
    // the start of the line, or of the file.
    if (end == start || bytes[end - 1] != '\r') dat.crlf_everywhere = false;
    dat.lines.push_back(bytes.substr(start, end > start && bytes[end - 1] == '\r' ? end - start - 1 : end - start));
    start = end + 1;
  }
  return dat;
}

// The items of a menu section; empty when the tag or its terminator is missing.
std::vector<std::string> Section(const DatFile& dat, const std::string& tag) {
  for (std::size_t i = 0; i < dat.lines.size(); ++i) {
    // The whole line must equal the tag, so a tag's letters inside an item do not open a section.
    if (dat.lines[i] != tag) continue;
    std::vector<std::string> items;
    for (std::size_t j = i + 1; j < dat.lines.size(); ++j) {
      if (dat.lines[j] == "/") return items;
      items.push_back(dat.lines[j]);
    }
  }
  return {};
}

std::string S(const char* utf8) { return sjis::Sjis(utf8); }

class BuiltDat : public ::testing::Test {
 protected:
  DatFile dat = ReadBuiltDat();
};

TEST_F(BuiltDat, EveryLineEndsWithCrLf) {
  // An empty file would leave crlf_everywhere true, so the check below means something only once
  // there are lines.
  ASSERT_FALSE(dat.lines.empty());
  EXPECT_TRUE(dat.crlf_everywhere);
}

TEST_F(BuiltDat, SectionSizesFitTheMenus) {
  const std::map<std::string, std::size_t> expected = {{"F01", 16}, {"F04", 20}, {"F05B", 2}, {"F08", 20},
                                                       {"F16", 20}, {"F17", 20}, {"F19", 8}};
  for (const auto& [tag, n] : expected) EXPECT_EQ(Section(dat, tag).size(), n) << tag;
  for (const char* tag : {"F02", "F03", "F05A"}) {
    const auto items = Section(dat, tag);
    EXPECT_GE(items.size(), 8u) << tag;
    // The menu reads no more than 22 items (kMenuMaxItems), so later ones could not be chosen.
    EXPECT_LE(items.size(), 22u) << tag;
  }
}

TEST_F(BuiltDat, OutputItemsSwitchEachOutputOnAndOff) {
  const auto items = Section(dat, "F01");
  ASSERT_EQ(items.size(), 16u);
  const StepTexts defaults = DefaultProgram();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string& item = items[i];
    EXPECT_EQ(KindOf(item), StepKind::kOutput) << i;
    // Items come in pairs, on before off: indexes 0 and 1 are output 1, indexes 14 and 15 output
    // 8.
    EXPECT_EQ(OutputNumber(item), static_cast<int>(1 + i / 2)) << i;
    EXPECT_EQ(OutputOn(item), std::optional<bool>(i % 2 == 0)) << i;
    // The texts must match the default program byte for byte; its steps count from 1, hence i + 1.
    EXPECT_EQ(item, defaults[i + 1]) << i;
  }
}

TEST_F(BuiltDat, TimeCounterAndJumpItemsHoldTheirNumbers) {
  // A missing section would let this loop pass without checking anything; SectionSizesFitTheMenus
  // catches that by asking for at least eight items.
  for (const auto& item : Section(dat, "F02")) {
    EXPECT_EQ(KindOf(item), StepKind::kTime) << sjis::Utf8(item);
    const double seconds = TimeSeconds(item);
    EXPECT_GE(seconds, 1) << sjis::Utf8(item);
    EXPECT_LE(item.size(), 24u);
  }
  for (const auto& item : Section(dat, "F03")) {
    // Shift-JIS takes two bytes for a full-width character and one for a half-width one, so "ｶｳﾝﾀ
    // 2回" is 4 + 2 + 1 + 2 = 9. The fixed length puts the jump text that follows at the same
    // offset in every counter step.
    EXPECT_EQ(item.size(), 9u) << sjis::Utf8(item);
    EXPECT_EQ(KindOf(item), StepKind::kCounter) << sjis::Utf8(item);
    EXPECT_GE(CounterCount(item), 1) << sjis::Utf8(item);
  }
  const auto jumps = Section(dat, "F04");
  for (std::size_t i = 0; i < jumps.size(); ++i) {
    EXPECT_EQ(KindOf(jumps[i]), StepKind::kJump) << i;
    EXPECT_EQ(JumpTarget(StepKind::kJump, jumps[i]), static_cast<double>(i + 1)) << i;
    // 12 bytes at most: an analogue part and a jump text stay within the 24
    // columns before the counter's progress column.
    EXPECT_LE(jumps[i].size(), 12u) << i;
  }
}

TEST_F(BuiltDat, InputItemsHoldStateOrThreshold) {
  const auto digital = Section(dat, "F05B");
  ASSERT_EQ(digital.size(), 2u);
  EXPECT_NE(digital[0].find(S("入力 ON")), std::string::npos);
  EXPECT_FALSE(InputWantsOff(digital[0]));
  EXPECT_TRUE(InputWantsOff(digital[1]));
  for (const auto& item : digital) {
    // Trailing blanks even out the two states: "入力 ON  " and "入力 OFF " both come to 9 bytes.
    EXPECT_EQ(item.size(), 9u) << sjis::Utf8(item);
    EXPECT_NE(item.find(S("入力 O")), std::string::npos) << sjis::Utf8(item);
  }
  for (const auto& item : Section(dat, "F05A")) {
    // With a jump text of at most 12 bytes, the composed step stays within 24.
    EXPECT_EQ(item.size(), 12u) << sjis::Utf8(item);
    EXPECT_EQ(KindOf(item), StepKind::kAnalogInput) << sjis::Utf8(item);
    const double volts = AdThreshold(item);
    EXPECT_GT(volts, 0) << sjis::Utf8(item);
    EXPECT_LT(volts, 5) << sjis::Utf8(item);
    EXPECT_NE(AdTestOf(item), AdTest::kNone) << sjis::Utf8(item);
  }
}

TEST_F(BuiltDat, ComposedStepsReadBackWithTheirTargets) {
  const auto jumps = Section(dat, "F04");
  struct Case {
    const char* tag;
    StepKind kind;
  };
  for (const Case& c : {Case{"F03", StepKind::kCounter}, Case{"F05B", StepKind::kDigitalInput},
                        Case{"F05A", StepKind::kAnalogInput}}) {
    for (const auto& first : Section(dat, c.tag)) {
      for (std::size_t i = 0; i < jumps.size(); ++i) {
        // Joined as the two-stage menu does it, with nothing between the parts. The result
        // contains a jump text but must still read as the kind of its first part.
        const std::string step = first + jumps[i];
        const std::string shown = sjis::Utf8(step);
        EXPECT_EQ(KindOf(step), c.kind) << shown;
        EXPECT_EQ(JumpTarget(c.kind, step), static_cast<double>(i + 1)) << shown;
        EXPECT_LE(step.size(), 24u) << shown;
      }
    }
  }
}

TEST_F(BuiltDat, NumberedItemsNameLinesOneToTwenty) {
  for (const char* tag : {"F08", "F16", "F17"}) {
    const auto items = Section(dat, tag);
    for (std::size_t i = 0; i < items.size(); ++i) {
      // The same three bytes the menu reads to find the line, so " 1 行目" gives 1.
      EXPECT_EQ(TextValue(std::string_view(items[i]).substr(0, 3)), static_cast<double>(i + 1)) << tag << " " << i;
      EXPECT_LE(items[i].size(), 22u) << tag << " " << i;  // inside the right box, columns 58..79
    }
  }
  // F19 items are checked for width alone, as no line number is expected of them here.
  for (const auto& item : Section(dat, "F19")) EXPECT_LE(item.size(), 22u);
}

TEST_F(BuiltDat, HelpPagesFitAboveThePrompt) {
  for (const char* tag : {"<f0>", "<f1>", "<f2>", "<f3>", "<f4>", "<f5a>", "<f5b>", "<f11>"}) {
    std::size_t i = 0;
    while (i < dat.lines.size() && dat.lines[i] != tag) ++i;
    // ASSERT leaves the test here, because the code below reads on from the tag's position.
    ASSERT_LT(i, dat.lines.size()) << tag;
    std::size_t shown = 0;
    std::size_t j = i + 1;
    // The page ends at the first line with a slash anywhere in it. The byte search is sound in
    // Shift-JIS, where the second byte of a character is never a slash.
    for (; j < dat.lines.size() && dat.lines[j].find('/') == std::string::npos; ++j) {
      ++shown;
      EXPECT_LE(dat.lines[j].size(), 78u) << tag << " line " << shown;
    }
    ASSERT_LT(j, dat.lines.size()) << tag << " has no closing line";
    // Tells a real closing line from a text line that merely contains a slash.
    EXPECT_EQ(dat.lines[j], "/") << tag << ": a slash inside a text line would cut the page";
    EXPECT_GE(shown, 8u) << tag;
    EXPECT_LE(shown, 21u) << tag << ": the prompt stands on row 23";
  }
}

}  // namespace
