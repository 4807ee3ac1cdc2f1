/*
 * Checks the line edits at two levels: first ModifyLine, DeleteLine and InsertLine directly on the
 * table, then the function-key commands that reach them through a numbered list or a yes/no
 * question. Expected tables come from plain vector operations, so they do not share the shifting
 * loops under test. Vectors hold step n at index n - 1, while Steps is indexed from 1 and has
 * spare entries 0 and 21. Command tests need Start before the call, since it creates the machine.
 */
#include "trainer/edit/line_editing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trainer/edit/edit_commands.h"
#include "trainer/edit/edit_test_fixture.h"

namespace {

// Steps "A1".."A20" (or fewer), so every move can be seen.
std::vector<std::string> Lettered(int n) {
  std::vector<std::string> steps;
  for (int i = 1; i <= n; ++i) steps.push_back("A" + std::to_string(i));
  return steps;
}

class LineEditingTest : public ::testing::Test, public EditFixture {};

TEST_F(LineEditingTest, ActionsMoveStepsAsTheyAre) {
  struct Case {
    const char* what;
    void (*action)(Trainer&, int);
    int filled;
    int n;
    std::vector<std::string> expected;  // steps 1..20
  };
  std::vector<std::string> full = Lettered(20);
  // Padding to 20 first lets a short program take the insert at its true line; the second resize
  // drops the old step 20.
  auto with = [](std::vector<std::string> steps, std::size_t at, std::string text) {
    steps.resize(20);
    steps.insert(steps.begin() + static_cast<long>(at) - 1, std::move(text));
    steps.resize(20);
    return steps;
  };
  // The last resize adds an empty step 20, just as DeleteLine fills it from entry 21.
  auto without = [](std::vector<std::string> steps, std::size_t at) {
    steps.resize(20);
    steps.erase(steps.begin() + static_cast<long>(at) - 1);
    steps.resize(20);
    return steps;
  };
  std::vector<std::string> modified = full;
  // Index 9 is step 10.
  modified[9] = "";
  const Case cases[] = {
      {"modify 10", ModifyLine, 20, 10, modified},
      {"delete 20", DeleteLine, 20, 20, without(full, 20)},
      {"delete 3", DeleteLine, 20, 3, without(full, 3)},
      {"delete 1 of 2", DeleteLine, 2, 1, without(Lettered(2), 1)},
      {"insert 20", InsertLine, 20, 20, with(full, 20, "")},
      {"insert 1 of a full program", InsertLine, 20, 1, with(full, 1, "")},
      {"insert 5 of a full program", InsertLine, 20, 5, with(full, 5, "")},
      {"insert 3 of 4", InsertLine, 4, 3, with(Lettered(4), 3, "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t = Trainer{};
    SetSteps(Lettered(c.filled));
    c.action(t, c.n);
    EXPECT_EQ(StepsUtf8(), c.expected);
    // DeleteLine copies entry 21 into step 20, so a text left there would turn up as a new last
    // step after the next delete.
    EXPECT_EQ(t.Steps[21], "");
    EXPECT_EQ(t.Steps[0], "");
  }
}

TEST_F(LineEditingTest, JumpTargetsAreNotRenumbered) {
  SetSteps({"A1", "A2", "A3", "A4", "飛べ→ 7へ", "A6", "A7", "A8"});
  DeleteLine(t, 3);
  EXPECT_EQ(StepsUtf8()[3], "飛べ→ 7へ");
  EXPECT_EQ(StepsUtf8()[6], "A8");  // line 7 now holds the former step 8
}

TEST_F(LineEditingTest, InsertLeavesTheCopyInLoggedSteps) {
  SetSteps(Lettered(20));
  // Taken before the insert, which loses A20 from Steps; LoggedSteps must still hold it.
  const StepTexts before = t.Steps;
  InsertLine(t, 1);
  for (std::size_t i = 1; i <= 20; ++i) EXPECT_EQ(t.LoggedSteps[i], before[i]) << i;
}

TEST_F(LineEditingTest, CommandsChooseTheLineInTheirNumberedList) {
  WriteDat(SmallDat());
  struct Case {
    void (*command)(Trainer&, platform::Machine&);
    const char* name;
    const char* keys;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {ModifyCommand, "＠修正", "DOWN\nRET", {"A1", "", "A3", "A4"}},
      {DeleteLineCommand, "＠削除", "UP\nRET", Lettered(4)},  // line 20 of 4 steps: nothing moves
      {DeleteLineCommand, "＠削除", "RET", {"A2", "A3", "A4"}},
      {InsertLineCommand, "＠挿入", "DOWN\nDOWN\nRET", {"A1", "A2", "", "A3", "A4"}},
      {InsertLineCommand, "＠挿入", "ESC", Lettered(4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.keys);
    t = Trainer{};
    SetSteps(Lettered(4));
    Start(c.keys);
    c.command(t, *m);
    std::vector<std::string> expected = c.expected;
    // The cases list only the leading steps; the rest must be empty.
    expected.resize(20);
    EXPECT_EQ(StepsUtf8(), expected);
    EXPECT_EQ(sjis::Utf8(t.LastCommand), c.name);
    // Item 8 stands on row 10, whose middle is y = 152. No case leaves the bar there, so the plain
    // box colour shows.
    EXPECT_EQ(m->Point(448, 16 * 9 + 8), 3);  // the numbered list's box, at item 8
  }
}

TEST_F(LineEditingTest, EraseAsksFirst) {
  struct Case {
    const char* keys;
    bool erased;
  };
  // The x is ignored and RET then confirms. Capital Y counts as yes here, while ChoiceMenu ignores
  // it.
  for (const Case& c : {Case{"TEXT x\nRET", true}, Case{"TEXT Y", true}, Case{"ESC", false}, Case{"TEXT n", false}}) {
    SCOPED_TRACE(c.keys);
    t = Trainer{};
    SetSteps(Lettered(20));
    t.ProgramName = "ABC";
    Start(c.keys);
    EraseCommand(t, *m);
    EXPECT_EQ(sjis::Utf8(t.LastCommand), "＠消去");
    EXPECT_EQ(m->TextAt(14, 21, 40), S("  本当にこのプログラムを消去しますか ？ "));
    EXPECT_EQ(m->ColorAt(14, 21), 7);
    EXPECT_EQ(m->TextAt(15, 21, 40), S("      Yes-->[ ﾘﾀｰﾝ ]  No--> [ ESC ]     "));
    EXPECT_EQ(m->ColorAt(15, 21), 6);
    EXPECT_EQ(m->Point(152, 192), 1);
    EXPECT_EQ(m->Point(488, 256), 1);
    // The box includes its corner at (488, 256), so one pixel further right is background.
    EXPECT_EQ(m->Point(489, 256), 0);
    EXPECT_EQ(StepsUtf8(), c.erased ? std::vector<std::string>(20) : Lettered(20));
    EXPECT_EQ(t.ProgramName, c.erased ? "" : "ABC");
    EXPECT_EQ(Tones(c.erased ? 4000 : 500), 1);
  }
}

}  // namespace
