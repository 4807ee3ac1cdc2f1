/*
 * Checks the title screens and the option help on a headless machine with scripted keys. Sound is
 * compared as the list of tone frequencies taken from the machine's trace, and pictures by probing
 * single dots and reading text cells back. The first tests call the title routines directly, while
 * the last two start TrainerMain with "?" to see the start title and the help in sequence. Sweep,
 * kRising and Join build the expected tone lists.
 */
#include "trainer/shell/titles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"
#include "trainer/shell/trainer_main.h"

namespace {

// Each call makes a new temporary directory to run in.
std::unique_ptr<platform::Machine> Machine(const std::string& keys) {
  platform::testing::HeadlessOptions options;
  options.cwd = platform::testing::MakeTempDir();
  options.keys = keys;
  return platform::testing::MakeHeadlessMachine(options);
}

// The frequencies of the tones in the trace, in order.
std::vector<double> Tones(const platform::Machine& m) {
  std::vector<double> hz;
  for (const std::string& line : m.Core().trace) {
    std::istringstream in(line);
    std::string time, event;
    double f = 0;
    // A trace line is a time, an event and its values. Lines without a number in third place fail
    // to parse and are skipped, and a tone's length is not read.
    if (in >> time >> event >> f && event == "tone") hz.push_back(f);
  }
  return hz;
}

// Both ends are included, in either direction: the loop stops before the end value, which is added
// after it. Sweep(75, 1) gives 75 values, from 7500 down to 100.
std::vector<double> Sweep(int from, int to) {
  std::vector<double> hz;
  for (int i = from; i != to; i += from < to ? 1 : -1) hz.push_back(100.0 * i);
  hz.push_back(100.0 * to);
  return hz;
}

const std::vector<double> kRising{500, 1000, 2000, 4000, 8000, 16000};

std::vector<double> Join(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

int Width(const std::string& sjis_text) { return static_cast<int>(sjis_text.size()); }  // bytes are columns

TEST(StartTitle, GrowingFrameRisingTonesThenTheTitleWaitsThreeSeconds) {
  // The key comes long after the title has finished, so it cannot cut the three-second wait short.
  auto m = Machine("WAIT 20\nTEXT x\n");
  Trainer t;
  const double start = m->SecondsSinceMidnight();
  ShowStartTitle(t, *m);
  EXPECT_EQ(Tones(*m), Join(Sweep(1, 75), kRising));
  // The wait alone accounts for three seconds; the upper limit leaves less than two for all the
  // tones.
  EXPECT_GE(m->SecondsSinceMidnight() - start, 3.0);
  EXPECT_LT(m->SecondsSinceMidnight() - start, 5.0);

  EXPECT_EQ(m->TextAt(10, 15, Width(TitleBanner())), TitleBanner());
  EXPECT_EQ(m->TextAt(13, 15, Width(StartVersionLine())), StartVersionLine());
  EXPECT_EQ(m->TextAt(16, 15, Width(TitleClosingLine())), TitleClosingLine());
  EXPECT_EQ(m->ColorAt(10, 15), 7);
  EXPECT_EQ(m->ColorAt(13, 15), 0);
  EXPECT_EQ(m->ColorAt(16, 15), 7);
  // The yellow outline is drawn over again in black; the cyan frame, blue field and white centre stay.
  EXPECT_EQ(m->Point(95, 125), 0);
  EXPECT_EQ(m->Point(545, 275), 0);
  EXPECT_EQ(m->Point(96, 126), 3);
  // One dot left of the largest cyan box, whose edge is at 95.
  EXPECT_EQ(m->Point(94, 200), 0);
  EXPECT_EQ(m->Point(101, 141), 1);
  EXPECT_EQ(m->Point(153, 172), 1);
  // The centre of the screen, between the letters' layer and the blue: the dot is white even
  // though text is printed over it.
  EXPECT_EQ(m->Point(320, 200), 7);

  const std::string star = sjis::Sjis(u8"★");
  const std::string& closing = TitleClosingLine();
  EXPECT_EQ(Width(closing), 53);
  EXPECT_EQ(closing.substr(0, 2), star);
  // The star takes two bytes, so the closing one starts at byte 51 of 53.
  EXPECT_EQ(closing.substr(51), star);
}

TEST(EndTitle, TitleForTwoSecondsThenTheFrameShrinksWithFallingTones) {
  // HELP at one second falls inside the two-second wait, since no tone comes before that wait. The
  // long WAIT afterwards keeps the script from running out during the closing picture.
  auto m = Machine("WAIT 1\nHELP\nWAIT 60\n");
  Trainer t;
  std::vector<std::string> rows;
  int centre = -1;
  // HELP's trap looks at the screen during the two-second wait.
  m->SetTrap(platform::trap::kHelp, [&] {
    // The handler stores what it sees instead of checking it, because the screen is cleared by the
    // time ShowEndTitle returns.
    for (int row : {10, 12, 13, 14, 16}) rows.push_back(m->TextAt(row, 15, 53));
    centre = m->Point(320, 200);
  });
  m->ArmTrap(platform::trap::kHelp, true);
  ShowEndTitle(t, *m);
  const std::string blank(53, ' ');
  std::string version = EndVersionLine();
  // The version line is shorter than 53 columns; the rest of its row is blank.
  version.resize(53, ' ');
  EXPECT_EQ(rows, (std::vector<std::string>{TitleBanner(), blank, version, blank, TitleClosingLine()}));
  EXPECT_EQ(centre, 7);
  // The sweep runs downwards here, but the six tones after it still rise.
  EXPECT_EQ(Tones(*m), Join(Sweep(75, 1), kRising));
  EXPECT_EQ(m->Point(320, 200), 0);
  EXPECT_EQ(m->TextAt(10, 15, 53), blank);
}

TEST(OptionHelp, ShowsTheOptionsAndEndsAfterAKey) {
  auto m = Machine("WAIT 1\nRET\n");
  Trainer t;
  try {
    ShowOptionHelp(t, *m);
    FAIL() << "the trainer went on";
  } catch (const platform::EndProgramRequest& end) {
    EXPECT_EQ(end.status, 0);
  }
  const char8_t* lines[] = {
      u8"★リコロ君設定法簡易説明★",
      u8"",
      u8"RIKORO  [-A] [-K 数字 数字 ....] [?]",
      u8"",
      u8"       -A    入力装置として　A/Dｺﾝﾊﾞｰﾀ（ﾊﾟﾋﾟｰ製販AD232）を使用する",
      u8"       -K    無能化する（使用しない）ファンクションを数字で指定する",
      u8"              例：RIKORO -K 3 5 8 10  （3,5,8,10 のﾌｧﾝｸｼｮﾝが無能化）",
      u8"       ?    この説明が表示されます。（ﾘｺﾛ君は起動しません）",
      u8"",
      u8"       詳しくは、マニュアル（RIKORO.DOC）をご覧下さい。",
      u8"",
  };
  for (int row = 1; row <= 11; ++row) {
    std::string line = sjis::Sjis(lines[row - 1]);
    // Padded to the full row, so text left over to the right of a line would fail the comparison.
    line.resize(80, ' ');
    EXPECT_EQ(m->TextAt(row, 1, 80), line) << row;
  }
  EXPECT_EQ(m->ColorAt(1, 1), 7);
}

TEST(OptionHelp, QuestionMarkShowsItAfterTheStartTitleAndLogsNothing) {
  platform::testing::HeadlessOptions options;
  options.cwd = platform::testing::MakeTempDir();
  options.command_tail = "?";
  // The RETURN at 20 seconds comes after the title, so it is the key that ends the help.
  options.keys = "WAIT 20\nRET\nWAIT 10\n";
  std::ofstream(std::filesystem::path(options.cwd) / "RIKORO.LBL") << "AB\r\n";
  auto m = platform::testing::MakeHeadlessMachine(options);
  EXPECT_THROW(TrainerMain(*m), platform::EndProgramRequest);
  // The title ran (its tones) and was followed by the help, which is what stays.
  const std::vector<double> tones = Tones(*m);
  // The title gives 75 sweep tones and 6 rising ones. Stopping here when there are fewer also
  // keeps the end() - 6 below in range.
  ASSERT_GE(tones.size(), 81u);
  // The rising tones are the last in the trace, so the help itself made no sound.
  EXPECT_EQ(std::vector<double>(tones.end() - 6, tones.end()), kRising);
  EXPECT_EQ(m->TextAt(1, 1, 26), sjis::Sjis(u8"★リコロ君設定法簡易説明★"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(options.cwd), {}), 1);  // the label file alone
}

// The key that cuts the start title short does not also end the help.
TEST(OptionHelp, AKeyDuringTheTitleLeavesTheHelpOnScreen) {
  platform::testing::HeadlessOptions options;
  options.cwd = platform::testing::MakeTempDir();
  options.command_tail = "?";
  // The one key is spent on the title. The five seconds after it hold no key that could end the
  // help.
  options.keys = "WAIT 4\nRET\nWAIT 5\n";
  auto m = platform::testing::MakeHeadlessMachine(options);
  EXPECT_THROW(TrainerMain(*m), platform::EndProgramRequest);
  // Ended by the used-up script (9 s and its last second), not by the title's key at 4 s.
  EXPECT_GE(platform::NowSeconds(m->Core().clock), 9.0);
  EXPECT_EQ(m->TextAt(1, 1, 26), sjis::Sjis(u8"★リコロ君設定法簡易説明★"));
}

}  // namespace
