/*
 * Plays scripted keys to the program grid and checks the chosen entry, the bar's pixels, the tones
 * and the cursor traps. The entries are written straight into ProgramList and carry their own
 * index as name, so a wrong cell shows at once in ProgramName.
 */
#include "trainer/storage/program_list.h"

#include "trainer/storage/storage_test_fixture.h"

namespace {

std::string Name(int k) { return "P" + std::to_string(k); }

struct PickProgramTest : StorageTest {
  void FillList(int count) {
    for (int k = 1; k <= count; ++k) t.ProgramList[static_cast<std::size_t>(k)] = Name(k);
  }
  // The bar's colour behind grid column c (0..4), bar row g (2..22).
  int BarAt(int c, int g) const { return m->Point(128 * c + 64, 16 * g + 8); }
};

TEST_F(PickProgramTest, CursorKeysMoveTheBarWithWrap) {
  const struct {
    std::vector<std::string> keys;
    int entry;
  } cases[] = {
      {{}, 1},
      {{"RIGHT"}, 2},
      {{"RIGHT", "RIGHT", "RIGHT", "RIGHT", "RIGHT"}, 1},  // the fifth column wraps to the first
      {{"LEFT"}, 5},
      {{"DOWN"}, 6},
      {{"UP"}, 101},
      {std::vector<std::string>(21, "DOWN"), 1},  // row 23 wraps to row 3
      {{"LEFT", "UP"}, 105},
  };
  for (const auto& c : cases) {
    std::vector<std::string> keys = c.keys;
    keys.push_back("RET");
    Start(keys);
    // The list is longer than the grid, so moving up from the first row must wrap to entry 101 by
    // the grid's bounds, not by the list's end.
    FillList(112);
    t.ProgramName = "OLD";
    ASSERT_TRUE(PickProgram(t, *m));
    EXPECT_EQ(t.ProgramName, Name(c.entry)) << c.keys.size() << " moves";
    // The inverse of the index sum in PickProgram: entry 105 gives column 104 % 5 = 4 and bar row
    // 104 / 5 + 2 = 22.
    const int col = (c.entry - 1) % 5;
    const int row = (c.entry - 1) / 5 + 2;
    EXPECT_EQ(BarAt(col, row), 4) << Name(c.entry);
    EXPECT_EQ(Tones(100), static_cast<int>(c.keys.size()));
    EXPECT_EQ(Tones(4000), 1);
  }
}

TEST_F(PickProgramTest, GridShowsEntries1To105Only) {
  Start({"ESC"});
  FillList(112);
  EXPECT_FALSE(PickProgram(t, *m));
  EXPECT_EQ(Text(3, 4, 2), "P1");
  EXPECT_EQ(Text(3, 68, 2), "P5");
  EXPECT_EQ(Text(4, 4, 2), "P6");
  EXPECT_EQ(Text(23, 68, 4), "P105");
  EXPECT_EQ(m->ColorAt(23, 68), 7);
  for (int row = 1; row <= 25; ++row) {
    for (int k = 106; k <= 112; ++k) EXPECT_EQ(Text(row, 1, 80).find(Name(k)), std::string::npos) << row;
  }
  // The bar starts on the first name: pixels (0,32)-(128,48) in colour 4.
  EXPECT_EQ(m->Point(0, 32), 4);
  // The bar's far corner is included, so colour 4 ends at x 128 and y 48.
  EXPECT_EQ(m->Point(128, 48), 4);
  EXPECT_EQ(m->Point(129, 48), 0);
  EXPECT_EQ(m->Point(0, 49), 0);
}

TEST_F(PickProgramTest, EscapeCancelsAndKeepsTheName) {
  Start({"RIGHT", "ESC"});
  FillList(3);
  t.ProgramName = "OLD";
  EXPECT_FALSE(PickProgram(t, *m));
  EXPECT_EQ(t.ProgramName, "OLD");
  EXPECT_EQ(Tones(500), 1);
  // The four cursor traps have consecutive numbers, so the loop covers them all.
  for (int trap = platform::trap::kUp; trap <= platform::trap::kDown; ++trap) EXPECT_FALSE(m->TrapArmed(trap));
}

TEST_F(PickProgramTest, ReturnOnAnEmptyCellKeepsTheGridOpen) {
  // The bar visits entry 2, then 7, both empty, and returns by way of 2 to entry 1. The 4000 tone
  // sounds before the cell is tested, hence three tones for one choice.
  Start({"RIGHT", "RET", "DOWN", "RET", "UP", "LEFT", "RET"});
  FillList(1);
  ASSERT_TRUE(PickProgram(t, *m));
  EXPECT_EQ(t.ProgramName, "P1");
  EXPECT_EQ(Tones(4000), 3);
}

TEST_F(PickProgramTest, EmptyListOnlyEscapeLeaves) {
  Start({"RET", "RIGHT", "RET"});
  // No cell holds a name, so both Returns are ignored and the script runs out with the grid still
  // waiting.
  EXPECT_TRUE(StillWaitingAtScriptEnd([&] { PickProgram(t, *m); }));
  Start({"RET", "ESC"});
  EXPECT_FALSE(PickProgram(t, *m));
}

// STOP or HELP abandons the grid by an exception: the cursor keys must not
// keep moving a bar whose screen is gone.
TEST_F(PickProgramTest, AbandonedGridDisarmsTheCursorKeys) {
  Start({"STOP"});
  FillList(3);
  // The throw leaves PickProgram from its key loop, so only the unwinding of its locals can disarm
  // the traps.
  m->SetTrap(platform::trap::kStop, [] { throw platform::Restart{}; });
  m->ArmTrap(platform::trap::kStop, true);
  EXPECT_THROW(PickProgram(t, *m), platform::Restart);
  for (int trap = platform::trap::kUp; trap <= platform::trap::kDown; ++trap) EXPECT_FALSE(m->TrapArmed(trap));
}

}  // namespace
