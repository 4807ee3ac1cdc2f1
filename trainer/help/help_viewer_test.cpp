/*
 * Checks which tag HelpTag chooses and what HelpViewer then draws, using small menu files written
 * through the fixture. The viewer leaves by throwing Restart, which View turns into a result so
 * that the screen can be read afterwards. One test runs the whole trainer from a key script
 * instead, because the page for the main screen depends on what earlier commands have recorded.
 */
#include "trainer/help/help_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/control.h"
#include "trainer/edit/edit_test_fixture.h"
#include "trainer/shell/trainer_main.h"

namespace {

// The input step's two units, as the -A option names them.
constexpr InputUnit B = InputUnit::kDigital;
constexpr InputUnit A = InputUnit::kAnalog;

class HelpViewerTest : public ::testing::Test, public EditFixture {
 protected:
  // Runs the viewer to its end; true when it left for the restart point.
  bool View() {
    try {
      HelpViewer(t, *m);
    } catch (const platform::Restart&) {
      return true;
    }
    // Reached only when the viewer returns normally. A DosError is not caught here and goes on to
    // the caller.
    return false;
  }
  std::string Row(int row) const { return sjis::Utf8(m->TextAt(row, 1, 80)); }
};

TEST_F(HelpViewerTest, TagFollowsTheCommandInUse) {
  struct Case {
    const char* last_command;
    const char* help_command;
    InputUnit input_device;
    const char* tag;
  };
  // Only the input step looks at InputDevice. A name without a page of its own gives the general
  // tag, and HelpCommand counts only while LastCommand is empty.
  const Case cases[] = {
      {"出力選択", "", B, "<f1>"},
      {"時間選択", "", B, "<f2>"},
      {"ｶｳﾝﾀ選択", "", B, "<f3>"},
      {"飛べ選択", "", B, "<f4>"},
      {"マイ命令選択", "", B, "<f11>"},
      {"入力選択", "", B, "<f5b>"},
      {"入力選択", "", A, "<f5a>"},
      {"＠修正", "", B, "<f0>"},
      {"＠削除", "ｶｳﾝﾀ選択", B, "<f0>"},  // the open command decides
      {"ﾘｺﾛ君ｽﾀｰﾄ", "", B, "<f0>"},
      // On the main screen the log has emptied LastCommand: the command recorded last.
      {"", "ｶｳﾝﾀ選択", B, "<f3>"},
      {"", "ﾘｺﾛ君ｽﾀｰﾄ", B, "<f0>"},
      {"", "", B, "<f0>"},
  };
  for (const Case& c : cases) {
    Trainer trainer;
    trainer.LastCommand = sjis::Sjis(c.last_command);
    trainer.HelpCommand = sjis::Sjis(c.help_command);
    trainer.InputDevice = c.input_device;
    EXPECT_EQ(HelpTag(trainer), c.tag) << c.last_command << " / " << c.help_command;
  }
}

TEST_F(HelpViewerTest, ShowsThePageInItsFrameThenRestarts) {
  // The page for another tag stands first, so a viewer that took the first page would show the
  // wrong text. The line behind the second slash must not appear either, which the blank row 3
  // proves.
  WriteDat({"<f1>", "wrong page", "/", "<f3>", "カウンタの説明", "二行目", "/", "after"});
  t.LastCommand = S("ｶｳﾝﾀ選択");
  Start("RET");
  // Armed beforehand, so that finding them off at the end shows the viewer did it.
  m->ArmTrap(platform::trap::kF1, true);
  m->ArmTrap(platform::trap::kDown, true);
  EXPECT_TRUE(View());
  // The lengths count UTF-8 bytes, three for each of these characters: seven characters make 21
  // and the three on row 2 make 9.
  EXPECT_EQ(Row(1).substr(0, 21), "カウンタの説明");
  EXPECT_EQ(Row(2).substr(0, 9), "二行目");
  EXPECT_EQ(Row(3), std::string(80, ' '));
  EXPECT_EQ(m->ColorAt(1, 1), 7);
  EXPECT_EQ(m->TextAt(23, 2, 38), S("読み終わったら、何かキーを押して下さい"));
  EXPECT_EQ(m->ColorAt(23, 2), 3);
  // The outline around row 1, the rest of the page black.
  EXPECT_EQ(m->Point(0, 0), 3);
  EXPECT_EQ(m->Point(639, 16), 3);
  EXPECT_EQ(m->Point(320, 8), 0);
  EXPECT_EQ(m->Point(320, 200), 0);
  // HELP is armed again; function and cursor keys stay off until the restart point.
  EXPECT_TRUE(m->TrapArmed(platform::trap::kHelp));
  EXPECT_FALSE(m->TrapArmed(platform::trap::kF1));
  EXPECT_FALSE(m->TrapArmed(platform::trap::kDown));
  EXPECT_EQ(Tones(500), 1);
}

TEST_F(HelpViewerTest, PageEndsAtASlashOrTheEndOfTheFile) {
  struct Case {
    std::vector<std::string> dat;
    bool last_line_end;
    std::vector<std::string> rows;
  };
  // A slash anywhere in a line ends the page and drops that whole line, so row 3 stays blank in
  // the first case. In the last case the tag is the final line of the file and the page is empty.
  const Case cases[] = {
      {{"<f0>", "title", "one", "half a/line", "hidden", "/"}, true, {"title", "one", ""}},
      {{"<f0>", "title", "last"}, false, {"title", "last", ""}},  // the section closes the file
      {{"<f0>", "title", "last"}, true, {"title", "last", ""}},
      {{"x", "<f0>"}, true, {"", ""}},
  };
  for (const Case& c : cases) {
    WriteDat(c.dat, c.last_line_end);
    t = Trainer{};
    Start("RET");
    EXPECT_TRUE(View());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      std::string expected = c.rows[i];
      expected.resize(80, ' ');
      EXPECT_EQ(Row(static_cast<int>(i) + 1), expected) << c.dat.back() << " row " << i + 1;
    }
  }
}

TEST_F(HelpViewerTest, ALongPageScrollsAboveThePromptAndHidesNoLine) {
  struct Case {
    int lines;
    int first_shown;  // the line on row 1; the last line stands on row 22 or above
  } cases[] = {{21, 1}, {22, 1}, {23, 2}, {24, 3}, {30, 9}};
  // Above 22 lines the page scrolls once for each extra line, so n lines leave line n - 21 on row
  // 1: 30 lines show 9 to 30.
  for (const Case& c : cases) {
    std::vector<std::string> dat = {"<f0>"};
    for (int i = 1; i <= c.lines; ++i) dat.push_back("line " + std::to_string(i));
    dat.push_back("/");
    WriteDat(dat);
    Start("RET");
    EXPECT_TRUE(View());
    const int last_row = c.lines - c.first_shown + 1;
    for (int row = 1; row <= last_row; ++row) {
      std::string expected = "line " + std::to_string(c.first_shown + row - 1);
      expected.resize(80, ' ');
      EXPECT_EQ(Row(row), expected) << c.lines << " lines, row " << row;
    }
    // Only the 21-line case has a row to check here, row 22; the others fill the page.
    for (int row = last_row + 1; row <= 22; ++row) EXPECT_EQ(Row(row), std::string(80, ' ')) << c.lines << " lines, row " << row;
    // The prompt starts in column 2 and its 19 double-width characters take 38 columns: 1 + 38 +
    // 41 = 80.
    EXPECT_EQ(Row(23), " " + std::string("読み終わったら、何かキーを押して下さい") + std::string(41, ' ')) << c.lines;
    EXPECT_EQ(Row(24), std::string(80, ' ')) << c.lines;
  }
}

// The viewer's search for the tag has no end test of its own; the error for reading past the end
// of the file is what stops it. Without the file, opening it already fails.
TEST_F(HelpViewerTest, MissingSectionOrFileIsADosError) {
  struct Case {
    bool file;
    int code;
  };
  for (const Case& c : {Case{true, platform::dos_error::kInputPastEnd}, Case{false, platform::dos_error::kFileNotFound}}) {
    if (c.file) WriteDat({"<f1>", "page", "/"});
    else std::remove((dir + "/RIKORO.DAT").c_str());
    Start("RET");
    try {
      HelpViewer(t, *m);
      ADD_FAILURE() << "no page to show";
    } catch (const platform::DosError& e) {
      EXPECT_EQ(e.code, c.code);
    }
  }
}

}  // namespace

namespace {

TEST(HelpOnTheMainScreen, ShowsThePageOfTheCommandRecordedLast) {
  EditFixture f;
  std::vector<std::string> dat = SmallDat();
  dat.insert(dat.end(), {"<f0>", "general page", "/", "<f3>", "counter page", "/"});
  f.WriteDat(dat);
  // Each RET closes a help page. The three pages are asked for before any step key, after F3 left
  // with ESC, and after F8 left with ESC, whose command has no page of its own. The script runs
  // out while the last page waits for a key, and that ends TrainerMain with EndProgramRequest.
  f.Start("WAIT 15\nHELP\nSNAP start\nRET\nF3\nESC\nWAIT 1\nHELP\nSNAP counter\nRET\nF8\nESC\nWAIT 1\nHELP\nSNAP modify");
  EXPECT_THROW(TrainerMain(*f.m), platform::EndProgramRequest);
  EXPECT_EQ(f.SnapRow("start", 1).substr(0, 12), "general page");
  EXPECT_EQ(f.SnapRow("counter", 1).substr(0, 12), "counter page");
  EXPECT_EQ(f.SnapRow("modify", 1).substr(0, 12), "general page");
}

}  // namespace
