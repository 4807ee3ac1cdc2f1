/*
 * Drives ChoiceMenu with scripted keys on a headless machine and checks the returned bar position,
 * the stored step texts, box and bar pixels and the tones sounded. The menu file is written to a
 * temp directory first, then the Trainer is set up, and Start builds the machine with its key
 * script before the menu is called. A new Start brings a new machine, so screen and tone counts
 * begin again, while the Trainer keeps its contents until a test replaces it. Later tests cover
 * empty, overlong and missing sections and a menu left by an exception.
 */
#include "trainer/edit/choice_menu.h"

#include <gtest/gtest.h>

#include "common/step_text.h"
#include "platform/machine/control.h"
#include "trainer/edit/edit_test_fixture.h"
#include "trainer/edit/line_editing.h"
#include "trainer/edit/menu_section.h"
#include "trainer/help/help_viewer.h"

namespace {

// gtest builds a new object for each test, so tests share no Trainer or temp directory; cases
// looped inside one test do share them.
class ChoiceMenuTest : public ::testing::Test, public EditFixture {
 protected:
  // A test that needs other sections calls WriteDat again, which truncates this file.
  void SetUp() override { WriteDat(SmallDat()); }
  // The bar (colour 6) or the box behind text row `row` of the left or right box.
  int BoxPixel(int row, bool right = false) const { return m->Point(right ? 500 : 100, 16 * (row - 1) + 8); }
};

TEST_F(ChoiceMenuTest, BarMovesWithWrapInBothDirections) {
  struct Case {
    const char* tag;
    const char* keys;
    const char* stored;
    // The bar position is the item number plus one. With three items, DOWN three times gives 3, 4,
    // 5, and 5 (items + 2) wraps to 2; UP from 2 gives 1, which wraps to 4.
    int bar;
  };
  const Case cases[] = {
      {"F01", "RET", "出力  1　ON", 2},
      {"F01", "DOWN\nRET", "出力　1　OFF", 3},
      {"F01", "DOWN\nDOWN\nDOWN\nRET", "出力  1　ON", 2},  // past the last item to the first
      {"F01", "UP\nRET", "出力  2　ON", 4},               // before the first item to the last
      {"F01", "UP\nUP\nDOWN\nRET", "出力  2　ON", 4},
      {"F02", "DOWN\nRET", "時間　 5秒待つ", 2},          // a one-item section
      {"F02", "UP\nUP\nRET", "時間　 5秒待つ", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Start replaces the machine but not the Trainer, so the step stored by the previous case has
    // to be cleared here.
    t = Trainer{};
    t.CurrentLine = 4;
    Start(c.keys);
    EXPECT_EQ(ChoiceMenu(t, *m, c.tag, 7), c.bar);
    EXPECT_EQ(sjis::Utf8(t.Steps[4]), c.stored);
    EXPECT_EQ(t.Steps[3], "");
    EXPECT_EQ(Tones(4000), 1);
    // The bar stays on the chosen item; every other item row shows the box.
    EXPECT_EQ(BoxPixel(c.bar + 1), 6);
    for (int row = 3; row <= 5; ++row) {
      // The one-item F02 box ends at y (1 + 2) x 16 = 48, so rows 4 and 5, sampled at y 56 and 72,
      // lie below it.
      if (row != c.bar + 1 && !(c.tag == std::string("F02") && row > 3)) {
        EXPECT_EQ(BoxPixel(row), 7) << row;
      }
    }
  }
}

TEST_F(ChoiceMenuTest, MenuIsDrawnInTheLeftBox) {
  t.CurrentLine = 1;
  Start("RET");
  ChoiceMenu(t, *m, "F01", 7);
  EXPECT_EQ(m->Point(0, 32), 6);    // the bar on item 1
  // Text row 3 covers y 32..47, so y 49 already belongs to item 2, which the bar does not cover.
  EXPECT_EQ(m->Point(0, 49), 7);
  EXPECT_EQ(m->Point(192, 80), 7);  // (n + 2) x 16 with n = 3
  // The box includes its far corner: x 192 and y 80 still have its colour, x 193 and y 81 are
  // background.
  EXPECT_EQ(m->Point(193, 40), 0);
  EXPECT_EQ(m->Point(100, 81), 0);
  EXPECT_EQ(m->TextAt(4, 2, 12), S("出力　1　OFF"));
  EXPECT_EQ(m->ColorAt(4, 2), 0);
}

TEST_F(ChoiceMenuTest, OnlyReturnYEscapeAndNAnswer) {
  struct Case {
    const char* keys;
    int bar;
    const char* stored;
  };
  // In the first case the keys before RET must neither answer nor move the bar, so item 1 is
  // chosen. Capital Y and N count among them, as the menu compares with the small letters.
  const Case cases[] = {
      {"TEXT Y\nTEXT N\nLEFT\nRIGHT\nTEXT x\nTEXT  \nRET", 2, "出力  1　ON"},
      {"DOWN\nTEXT y", 3, "出力　1　OFF"},
      {"DOWN\nTEXT n", 100, ""},
      {"DOWN\nESC", 100, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    t = Trainer{};
    t.CurrentLine = 1;
    Start(c.keys);
    EXPECT_EQ(ChoiceMenu(t, *m, "F01", 7), c.bar);
    EXPECT_EQ(sjis::Utf8(t.Steps[1]), c.stored);
    EXPECT_EQ(Tones(c.bar == 100 ? 500 : 4000), 1);
  }
}

TEST_F(ChoiceMenuTest, TwoStageMenusComposeTheStep) {
  struct Case {
    const char* tag;
    const char* keys;
    const char* stored;
    StepKind kind;
    int target;
  };
  // The second stage starts at its own first item wherever the first ended. In the F05A case its
  // UP goes from 2 to 1 and wraps to 4, which is item 3.
  const Case cases[] = {
      {"F03", "DOWN\nRET\nDOWN\nDOWN\nRET", "ｶｳﾝﾀ  2回飛べ→ 3へ", StepKind::kCounter, 3},
      {"F05B", "DOWN\nRET\nDOWN\nRET", "入力 OFF 飛べ→ 2へ", StepKind::kDigitalInput, 2},
      {"F05A", "RET\nUP\nRET", "入力2.5V以上飛べ→ 3へ", StepKind::kAnalogInput, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    t = Trainer{};
    t.CurrentLine = 2;
    Start(c.keys);
    EXPECT_LT(ChoiceMenu(t, *m, c.tag, 7), 21);
    EXPECT_EQ(sjis::Utf8(t.Steps[2]), c.stored);
    EXPECT_EQ(KindOf(t.Steps[2]), c.kind);
    EXPECT_EQ(JumpTarget(c.kind, t.Steps[2]), c.target);
    // One accept tone per stage.
    EXPECT_EQ(Tones(4000), 2);
    // Both bars stay: the first choice on the left, the second on the right.
    EXPECT_EQ(m->TextAt(3, 58, 10), S("飛べ→ 1へ"));
  }
}

TEST_F(ChoiceMenuTest, CancelAtTheFirstStageSkipsTheSecond) {
  t.CurrentLine = 1;
  // RET is there to be left unread: if the second stage opened after ESC, it would accept an item
  // and sound 4000 Hz.
  Start("ESC\nRET");
  EXPECT_EQ(ChoiceMenu(t, *m, "F03", 7), 100);
  EXPECT_EQ(t.Steps[1], "");
  EXPECT_EQ(BoxPixel(3, true), 7);  // the right bar was never painted
  EXPECT_EQ(Tones(500), 1);
  EXPECT_EQ(Tones(4000), 0);
}

TEST_F(ChoiceMenuTest, CancelAtTheSecondStageStoresNothing) {
  t.CurrentLine = 1;
  Start("DOWN\nRET\nDOWN\nESC");
  EXPECT_EQ(ChoiceMenu(t, *m, "F03", 7), 100);
  // Accepting the first stage only remembers the item; the step is written when the second stage
  // is accepted.
  EXPECT_EQ(t.Steps[1], "");
  EXPECT_EQ(BoxPixel(4), 6);        // the first choice stays marked
  EXPECT_EQ(BoxPixel(4, true), 6);  // the bar where the second stage was left
}

TEST_F(ChoiceMenuTest, FullProgramStoresNothingButSoundsTheAccept) {
  SetSteps(std::vector<std::string>(20, "飛べ→ 1へ"));
  t.CurrentLine = 21;
  // One script serves both menus: the first RET answers F01, then DOWN and RET answer the first
  // stage of F03 and the last RET its second. That makes three accept tones on the same machine.
  Start("RET\nDOWN\nRET\nRET");
  EXPECT_EQ(ChoiceMenu(t, *m, "F01", 7), 2);
  EXPECT_EQ(ChoiceMenu(t, *m, "F03", 7), 2);
  EXPECT_EQ(StepsUtf8(), std::vector<std::string>(20, "飛べ→ 1へ"));
  EXPECT_EQ(t.Steps[21], "");
  EXPECT_EQ(Tones(4000), 3);
}

TEST_F(ChoiceMenuTest, NumberedListActsOnTheChosenLine) {
  SetSteps({"出力  1　ON", "出力  2　ON", "飛べ→ 1へ"});
  Start("DOWN\nRET");
  EXPECT_EQ(ChoiceMenu(t, *m, "F16", 3, {.line = DeleteLine, .after = {}}), 3);
  EXPECT_EQ(t.CurrentLine, 2);
  EXPECT_EQ(StepsUtf8()[1], "飛べ→ 1へ");
  EXPECT_EQ(t.Steps[3], "");
  // The right box in colour 3, items from column 58.
  EXPECT_EQ(m->Point(448, 32), 3);
  // Twenty items end the box at y (20 + 2) x 16 = 352, which is 16 x 22.
  EXPECT_EQ(m->Point(600, 16 * 22), 3);
  EXPECT_EQ(m->Point(447, 40), 0);
  EXPECT_EQ(m->TextAt(22, 58, 7), S("20 行目"));
  EXPECT_EQ(BoxPixel(3, true), 3);  // the bar's old row repainted in the box colour
  EXPECT_EQ(BoxPixel(4, true), 6);
}

TEST_F(ChoiceMenuTest, NumberedItemWithoutALineNumberIsRefused) {
  for (const char* bad : {"abc", " 0 行目", "21 行目", "2.5行目", "-3 行目", ""}) {
    SCOPED_TRACE(bad);
    WriteDat({"F08", bad, " 4 行目", "/"});
    t = Trainer{};
    SetSteps({"出力  1　ON", "出力  2　ON", "出力  3　ON", "出力  4　ON"});
    t.CurrentLine = 5;
    Start("RET\nDOWN\nRET");
    EXPECT_EQ(ChoiceMenu(t, *m, "F08", 3, {.line = ModifyLine, .after = {}}), 3);  // refused, then item 2 chosen
    // A refusal and a bar move sound the same 100 Hz tone, so the count covers both.
    EXPECT_EQ(Tones(100), 2);                   // the refusal and the move
    EXPECT_EQ(t.CurrentLine, 4);
    EXPECT_EQ(t.Steps[3], S("出力  3　ON"));
    EXPECT_EQ(t.Steps[4], "");
  }
}

TEST_F(ChoiceMenuTest, EmptySectionOffersNothingToChoose) {
  WriteDat({"F01", "/", "F08", "/"});
  for (const char* tag : {"F01", "F08"}) {
    SCOPED_TRACE(tag);
    t = Trainer{};
    t.CurrentLine = 1;
    // With no items, RET is refused and the cursor keys do nothing, so ESC is needed to end the
    // menu.
    Start("RET\nDOWN\nUP\nRET\nESC");
    EXPECT_EQ(ChoiceMenu(t, *m, tag, 7, {.line = ModifyLine, .after = {}}), kCancelled);
    EXPECT_EQ(t.Steps[1], "");  // never the terminator "/"
    EXPECT_EQ(t.CurrentLine, 1);
    EXPECT_EQ(Tones(4000), 0);
  }
}

TEST_F(ChoiceMenuTest, LongSectionKeepsToTheRowsOfTheScreen) {
  std::vector<std::string> lines = {"F04"};
  for (int n = 1; n <= 30; ++n) lines.push_back("飛べ→" + std::string(n < 10 ? " " : "") + std::to_string(n) + "へ");
  lines.push_back("/");
  WriteDat(lines);
  // UP from the first item wraps to the last one read: bar 23, item 22, on text row 24.
  Start("UP\nRET");
  const MenuList list = ReadMenuSection(*m, "F04");
  EXPECT_EQ(list.Items, kMenuMaxItems);
  // The terminator is expected after item 22 although the file goes on with item 23.
  EXPECT_EQ(list.Entries[static_cast<std::size_t>(kMenuMaxItems + 1)], "/");
  t.CurrentLine = 1;
  EXPECT_EQ(ChoiceMenu(t, *m, "F04", 7), kMenuMaxItems + 1);
  EXPECT_EQ(sjis::Utf8(t.Steps[1]), "飛べ→22へ");
  EXPECT_EQ(m->TextAt(25, 2, 4), "    ");  // the key row keeps clear of the list
}

TEST_F(ChoiceMenuTest, MissingFileOrSectionIsADosError) {
  Start("RET");
  // Catching by hand lets the test check the error code as well as the type.
  try {
    ChoiceMenu(t, *m, "F09", 7);
    ADD_FAILURE() << "a missing section must not open a menu";
  } catch (const platform::DosError& e) {
    EXPECT_EQ(e.code, platform::dos_error::kInputPastEnd);
  }
  // Start points RIKORO_DATA at a directory that does not exist, so no other copy of the file can
  // stand in for the removed one.
  std::remove((dir + "/RIKORO.DAT").c_str());
  try {
    ChoiceMenu(t, *m, "F01", 7);
    ADD_FAILURE() << "a missing file must not open a menu";
  } catch (const platform::DosError& e) {
    EXPECT_EQ(e.code, platform::dos_error::kFileNotFound);
  }
  EXPECT_EQ(t.Steps[1], "");
}

TEST_F(ChoiceMenuTest, HelpOrStopAbandonsTheMenuWithNothingStored) {
  std::vector<std::string> dat = SmallDat();
  // HelpViewer needs a help page in the file, which the small menu file does not have.
  dat.insert(dat.end(), {"<f0>", "help", "/"});
  WriteDat(dat);
  struct Case {
    const char* keys;
    int trap;
  };
  for (const Case& c : {Case{"DOWN\nHELP\nRET\nRET", platform::trap::kHelp}, Case{"DOWN\nSTOP\nRET", platform::trap::kStop}}) {
    SCOPED_TRACE(c.keys);
    t = Trainer{};
    t.CurrentLine = 1;
    Start(c.keys);
    m->SetTrap(platform::trap::kHelp, [&] { HelpViewer(t, *m); });
    // What STOP answered "no" does: back to the restart point.
    m->SetTrap(platform::trap::kStop, [] { throw platform::Restart{}; });
    m->ArmTrap(c.trap, true);
    EXPECT_THROW(ChoiceMenu(t, *m, "F03", 7), platform::Restart);
    EXPECT_EQ(t.Steps[1], "");
    // The exception unwinds through the menu, and the destructor of CursorKeys must disarm both
    // traps, since their handlers refer to menu state that is gone by now.
    EXPECT_FALSE(m->TrapArmed(platform::trap::kUp));
    EXPECT_FALSE(m->TrapArmed(platform::trap::kDown));
  }
}

}  // namespace
