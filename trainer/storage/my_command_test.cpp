/*
 * Plays scripted keys to the my-command entry and checks the step it stores, its title row, and
 * that the program's own name survives picking, Escape and an abandoning exception. Two files in
 * the data directory give the grid its entries, so Return alone takes A1 and one move to the right
 * takes the other.
 */
#include "trainer/storage/storage_commands.h"
#include "trainer/storage/storage_test_fixture.h"

namespace {

struct MyCommandTest : StorageTest {
  MyCommandTest() {
    PutFile("A1");
    PutFile("ｱｲｳｴｵｶｷｸ");
    t.ProgramName = "OWN";
    t.Steps[1] = "x";
    t.CurrentLine = 2;
  }
};

TEST_F(MyCommandTest, StoresTheStepAtCurrentLine) {
  const struct {
    std::vector<std::string> keys;
    int current_line;
    std::string step;  // "" = nothing stored
  } cases[] = {
      {{"RET"}, 2, "マイ命令  A1"},
      {{"RIGHT", "RET"}, 2, "マイ命令  ｱｲｳｴｵｶｷｸ"},  // 18 bytes
      {{"ESC"}, 2, ""},
      {{"RET"}, 21, ""},  // a full program: the grid works, nothing is stored
  };
  for (const auto& c : cases) {
    // A step stored by an earlier case must not remain, since the Escape case expects step 2 to be
    // empty.
    t.Steps = StepTexts{};
    t.Steps[1] = "x";
    t.CurrentLine = c.current_line;
    Start(c.keys);
    MyCommandEntry(t, *m);
    EXPECT_EQ(t.ProgramName, "OWN");
    EXPECT_EQ(sjis::Utf8(t.LastCommand), "マイ命令選択");
    if (c.current_line <= 20) {
      EXPECT_EQ(sjis::Utf8(t.Steps[2]), c.step);
    }
    // The range goes up to 21 so that a write at the out-of-range CurrentLine of the last case
    // would show.
    for (int i = 3; i <= 21; ++i) EXPECT_TRUE(t.Steps[static_cast<std::size_t>(i)].empty());
  }
  EXPECT_EQ(sjis::Sjis("マイ命令  ｱｲｳｴｵｶｷｸ").size(), 18u);
}

TEST_F(MyCommandTest, TitleRow) {
  std::string title;
  int colour = -1, frame = -1, inside = -1;
  Start({"F1", "ESC"});
  m->SetTrap(1, [&] {
    title = Text(1, 5, 64);
    colour = m->ColorAt(1, 5);
    frame = m->Point(639, 8);
    inside = m->Point(320, 8);
  });
  m->ArmTrap(1, true);
  MyCommandEntry(t, *m);
  EXPECT_EQ(title, "どのプログラムをマイ命令で使いますか？　→←↑↓で選んで下さい。");
  EXPECT_EQ(colour, 6);
  EXPECT_EQ(frame, 5);
  // Box draws an outline only: the right edge has colour 5, the middle keeps the background.
  EXPECT_EQ(inside, 0);
}

// STOP answered no abandons the grid; the program keeps its own name.
TEST_F(MyCommandTest, AbandonedGridKeepsTheProgramName) {
  Start({"STOP"});
  m->SetTrap(platform::trap::kStop, [] { throw platform::Restart{}; });
  m->ArmTrap(platform::trap::kStop, true);
  EXPECT_THROW(MyCommandEntry(t, *m), platform::Restart);
  EXPECT_EQ(t.ProgramName, "OWN");
}

}  // namespace
