/*
 * Loads saved programs through the grid with scripted keys and compares the program table and name
 * afterwards. One test saves first and reads its own file back; the others cover a short file, an
 * escape and a missing directory, where table and name must change together or not at all.
 */
#include "trainer/storage/storage_commands.h"
#include "trainer/storage/storage_test_fixture.h"

namespace {

// A known table and name, so that any unwanted change shows.
struct LoadCommandTest : StorageTest {
  StepTexts before{};
  LoadCommandTest() {
    before[1] = sjis::Sjis("出力  1　ON");
    t.Steps = before;
    t.ProgramName = "OLD";
  }
};

// What a pupil does: save under a name, change the table, load it back.
TEST_F(LoadCommandTest, SaveListLoadRoundTripByteForByte) {
  // Mixes full-width and half-width blanks, half-width kana, line-drawing characters and empty
  // steps, which all must come back unchanged.
  StepTexts program{};
  program[1] = sjis::Sjis("出力  1　ON");
  program[2] = sjis::Sjis("出力　1　OFF");
  program[5] = sjis::Sjis("マイ命令  ｱｲｳ");  // steps 3 and 4 stay empty
  program[6] = sjis::Sjis("─━│┃┏┓┗┛");       // the NEC rows
  program[19] = sjis::Sjis("時間 10秒");
  PutFile("A1", "x\r\n");
  t.Steps = program;
  // ｻｲｺﾞ: keys 11, 2, 10 and 46 ("ﾞ")
  Start(PressNameKeys({11, 2, 10, 46, 60}));
  SaveCommand(t, *m);
  ASSERT_EQ(sjis::Utf8(t.ProgramName), "ｻｲｺﾞ");
  std::string bytes;
  // An empty step is written as a bare CR LF, which keeps the later steps at their numbers.
  for (int i = 1; i <= 20; ++i) bytes += program[i] + "\r\n";
  EXPECT_EQ(HostRead("ｻｲｺﾞ"), bytes);

  // Emptied, so that whatever is found afterwards came from the file.
  t.Steps = StepTexts{};
  t.ProgramName.clear();
  Start({"RIGHT", "RET"});
  LoadCommand(t, *m);
  EXPECT_EQ(t.Steps, program);
  EXPECT_EQ(sjis::Utf8(t.ProgramName), "ｻｲｺﾞ");
  EXPECT_EQ(sjis::Utf8(t.LastCommand), "＠呼出");
  EXPECT_EQ(t.NameAtFileCommand, "");
}

TEST_F(LoadCommandTest, ScreenAndShortFile) {
  PutFile("ｱｲｳ", sjis::Sjis("出力  2　ON\r\n"));  // a name given by hand, in UTF-8 on the host
  std::string title;
  int bar = -1, title_colour = -1;
  Start({"F1", "RET"});
  m->SetTrap(1, [&] {
    title = Text(1, 17, 50);
    title_colour = m->ColorAt(1, 17);
    // The last pixel of the title bar, at the right end of the top text row.
    bar = m->Point(639, 15);
  });
  m->ArmTrap(1, true);
  LoadCommand(t, *m);
  EXPECT_EQ(title, "プログラムを呼び出します。→←↑↓で選んで下さい。");
  EXPECT_EQ(title_colour, 0);
  EXPECT_EQ(bar, 6);
  EXPECT_EQ(sjis::Utf8(t.ProgramName), "ｱｲｳ");
  // The file has one line; the steps it does not reach must be empty, not left from the old table.
  StepTexts expected{};
  expected[1] = sjis::Sjis("出力  2　ON");
  EXPECT_EQ(t.Steps, expected);
  EXPECT_EQ(t.NameAtFileCommand, "OLD");
}

TEST_F(LoadCommandTest, EscapeKeepsTableAndName) {
  PutFile("A1", "x\r\n");
  Start({"ESC"});
  LoadCommand(t, *m);
  EXPECT_EQ(t.Steps, before);
  EXPECT_EQ(t.ProgramName, "OLD");
}

TEST_F(LoadCommandTest, MissingDataDirectoryChangesNothing) {
  // remove takes only an empty directory, and this test has put no file there.
  std::filesystem::remove(Data());
  Start({"RET"});
  try {
    LoadCommand(t, *m);
    FAIL() << "loaded";
  } catch (const platform::DosError& e) {
    EXPECT_EQ(e.code, platform::dos_error::kDiskNotReady);
  }
  EXPECT_EQ(t.Steps, before);
  EXPECT_EQ(t.ProgramName, "OLD");
}

}  // namespace
