/*
 * Covers the name keyboard and the save command built on it: the key table and its moves first,
 * then whole saves driven by scripted key presses. A save is judged by the bytes on the host disk,
 * by ProgramName and by the tones, which tell an accepted name from a refused one. Where the
 * screen matters before the command clears it, or another file has to appear midway, an F1 placed
 * in the script runs a handler at that moment.
 */
#include "trainer/storage/name_keyboard.h"
#include "trainer/storage/storage_commands.h"
#include "trainer/storage/storage_test_fixture.h"

namespace {

// Only steps 1, 3 and 20 have text, so a saved file must keep the empty steps between them and
// reach the last one.
struct SaveCommandTest : StorageTest {
  StepTexts steps{};
  SaveCommandTest() {
    steps[1] = sjis::Sjis("出力  1　ON");
    steps[3] = sjis::Sjis("時間 10秒");
    steps[20] = sjis::Sjis("マイ命令  ｱｲｳ");
    t.Steps = steps;
    t.ProgramName = "OLD";
  }
  // The expected file: 20 lines in step order, an empty step giving a bare line end.
  std::string FileBytes() const {
    std::string bytes;
    for (int i = 1; i <= 20; ++i) bytes += steps[i] + "\r\n";
    return bytes;
  }
  // Every file in the data directory, by host name.
  std::vector<std::string> HostNames() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Data())) names.push_back(e.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Runs `handler` when the script's F1 comes (F1 is no command here).
  void OnF1(std::function<void()> handler) {
    m->SetTrap(1, std::move(handler));
    m->ArmTrap(1, true);
  }
};

// Puts `item` right after the n-th Return (counted from 1).
std::vector<std::string> AfterReturn(std::vector<std::string> keys, int n, const std::string& item) {
  // The count falls only on a Return, because the comparison comes first. Inserting invalidates
  // the iterator, so the loop has to end there. With fewer than n Returns the keys come back
  // unchanged.
  for (auto it = keys.begin(); it != keys.end(); ++it) {
    if (*it == "RET" && --n == 0) {
      keys.insert(it + 1, item);
      break;
    }
  }
  return keys;
}

TEST(NameKeyboard, KeyTableAndPlaces) {
  const NameKeyTable keys = BuildNameKeys();
  const char* columns[] = {"ｱｲｳｴｵ", "ｶｷｸｹｺ", "ｻｼｽｾｿ", "ﾀﾁﾂﾃﾄ", "ﾅﾆﾇﾈﾉ", "ﾊﾋﾌﾍﾎ",
                           "ﾏﾐﾑﾒﾓ", "ﾔﾕﾖﾗﾘ", "ﾙﾚﾛﾜﾝ", "ﾞﾟ012", "34567"};
  for (int col = 0; col < 11; ++col) {
    std::string got;
    // Keys run down the columns: column 9, row 0 is key 9 * 5 + 0 + 1 = 46.
    for (int row = 0; row < 5; ++row) got += keys[static_cast<std::size_t>(col * 5 + row + 1)];
    EXPECT_EQ(sjis::Utf8(got), columns[col]) << "column " << col;
  }
  EXPECT_EQ(sjis::Utf8(keys[56] + keys[57] + keys[58]), "89ｯ");
  EXPECT_EQ(sjis::Utf8(keys[59]), "戻る");
  EXPECT_EQ(sjis::Utf8(keys[60]), "ＯＫ");
  // Key 1 is 0xB1 and key 47 is 0xDF. The cast is needed because a plain char may be signed and
  // would then compare as negative.
  for (int j = 1; j <= 47; ++j) EXPECT_EQ(static_cast<unsigned char>(keys[static_cast<std::size_t>(j)][0]), 0xB0 + j);

  const struct {
    int j, row, col;
  } places[] = {{1, 3, 5}, {5, 11, 5}, {6, 3, 8}, {58, 7, 38}, {60, 11, 38}};
  for (const auto& p : places) {
    EXPECT_EQ(NameKeyRow(p.j), p.row) << p.j;
    EXPECT_EQ(NameKeyColumn(p.j), p.col) << p.j;
  }
}

TEST(NameKeyboard, MovesWrap) {
  const struct {
    int from, trap, to;
  } cases[] = {
      {56, platform::trap::kRight, 1}, {3, platform::trap::kLeft, 58}, {1, platform::trap::kRight, 6},
      {7, platform::trap::kLeft, 2},   {60, platform::trap::kDown, 1},  {1, platform::trap::kUp, 60},
      {5, platform::trap::kDown, 6},   {60, platform::trap::kRight, 5}, {5, platform::trap::kLeft, 60},
  };
  // Left and right keep the row across the edge: 3 - 5 + 60 = 58 and 60 + 5 - 60 = 5. Down and up
  // run on into the neighbouring column, as from 5 to 6.
  for (const auto& c : cases) EXPECT_EQ(MoveNameKey(c.from, c.trap), c.to) << c.from << " trap " << c.trap;
}

TEST_F(SaveCommandTest, SpelledNamesAreSaved) {
  const struct {
    std::vector<int> presses;
    const char* name;
  } cases[] = {
      {{1, 2, 3, 60}, "ｱｲｳ"},
      {{59, 2, 60}, "ｲ"},                                 // "戻る" on an empty name changes nothing
      {{60, 2, 60}, "ｲ"},                                 // "ＯＫ" on an empty name keeps the keyboard
      {{1, 2, 59, 3, 60}, "ｱｳ"},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 60}, "ｱｱｱｱｱｱｱｱ"},     // the ninth character is never appended
      {{48, 57, 58, 46, 47, 60}, "09ｯﾞﾟ"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const char* expected = c.name;
    int typed = 0;
    // Counts presses of character keys, not characters kept: the ninth ｱ is dropped but still
    // sounds its 400 tone.
    for (int key : c.presses) typed += key < kBackKey;
    // The directory is emptied for each case, since ｲ is saved twice and would be refused the
    // second time.
    std::filesystem::remove_all(Data());
    std::filesystem::create_directory(Data());
    t.ProgramName = "OLD";
    Start(PressNameKeys(c.presses));
    SaveCommand(t, *m);
    EXPECT_EQ(sjis::Utf8(t.ProgramName), expected);
    EXPECT_EQ(HostNames(), std::vector<std::string>{expected});
    EXPECT_EQ(HostRead(expected), FileBytes()) << expected;
    EXPECT_EQ(t.Steps, steps);
    EXPECT_EQ(t.NameAtFileCommand, "OLD");
    EXPECT_EQ(sjis::Utf8(t.LastCommand), "＠保存");
    // An ＯＫ on an empty name sounds the 100 tone instead, so one 4000 tone is expected in each
    // case.
    EXPECT_EQ(Tones(4000), 1) << expected;
    EXPECT_EQ(Tones(400), typed) << expected;
  }
}

TEST_F(SaveCommandTest, KeyboardScreen) {
  PutFile("A1");
  PutFile("A2");
  PutFile("A3");
  Start({"F1", "ESC"});
  std::string name_row, keys_row, names_row;
  int first_key_colour = -1, second_key_colour = -1, box = -1, inside = -1;
  // The screen has to be read while the keyboard is up, because SaveCommand clears it before
  // returning.
  OnF1([&] {
    // Row 3 holds the first key of each of the 12 columns, three places apart: 11 * 3 + 1 = 34
    // characters.
    keys_row = Text(3, 5, 34);
    name_row = Text(6, 47, 30);
    names_row = Text(14, 1, 40);
    first_key_colour = m->ColorAt(3, 5);
    second_key_colour = m->ColorAt(5, 5);
    // x 376 is the frame's left edge; four pixels further in, the panel colour shows again.
    box = m->Point(376, 120);
    inside = m->Point(380, 120);
  });
  SaveCommand(t, *m);
  EXPECT_EQ(keys_row, "ｱ  ｶ  ｻ  ﾀ  ﾅ  ﾊ  ﾏ  ﾔ  ﾙ  ﾞ  3  8");
  EXPECT_EQ(name_row, "プログラムの名前を８文字以内で");
  const std::string blank5(5, ' '), blank12(12, ' ');
  // Each name starts five blanks into a zone of 14 columns: after A1, seven blanks fill the zone
  // and five indent the next name.
  EXPECT_EQ(names_row, blank5 + "A1" + blank12 + "A2" + blank12 + "A3" + blank5);
  EXPECT_EQ(first_key_colour, 13);
  EXPECT_EQ(second_key_colour, 0);
  EXPECT_EQ(box, 0);
  EXPECT_EQ(inside, 7);
  EXPECT_EQ(t.ProgramName, "OLD");
  EXPECT_EQ(t.Steps, steps);
  EXPECT_EQ(Tones(500), 1);
}

TEST_F(SaveCommandTest, EscapeKeepsNameAndWritesNothing) {
  // The final 0 stands for leaving by Escape; SaveCommand sounds its 500 tone only when no name
  // comes back.
  Start(PressNameKeys({1, 2, 0}));
  SaveCommand(t, *m);
  EXPECT_EQ(t.ProgramName, "OLD");
  EXPECT_EQ(t.Steps, steps);
  EXPECT_TRUE(HostNames().empty());
  EXPECT_EQ(Tones(500), 1);
}

TEST_F(SaveCommandTest, UsedNamesAreRefusedByTheirBytes) {
  PutFile("ｱｲｳ", "keep\r\n");
  PutFile("ｶﾞ");
  // ｱｲｳ is refused; then ｶ (not ｶﾞ: other bytes) is saved.
  std::vector<std::string> keys = PressNameKeys({1, 2, 3, 60, 6, 60});
  // Each key press ends in one Return, so the fourth belongs to the first ＯＫ.
  keys = AfterReturn(keys, 4, "F1");  // while the message of the first "ＯＫ" shows
  Start(keys);
  std::string message;
  int message_colour = -1;
  // RefuseName blanks the message after a second, so it has to be read from inside the wait.
  OnF1([&] {
    message = Text(11, 49, 28);
    message_colour = m->ColorAt(11, 49);
  });
  SaveCommand(t, *m);
  EXPECT_EQ(message, "同じ名前では保存できません！");
  EXPECT_EQ(message_colour, 12);
  EXPECT_EQ(sjis::Utf8(t.ProgramName), "ｶ");
  EXPECT_EQ(HostRead("ｱｲｳ"), "keep\r\n");
  EXPECT_EQ(HostRead("ｶ"), FileBytes());
  // A listed name is refused before the 4000 tone, so only the saved name sounds it.
  EXPECT_EQ(Tones(4000), 1);
}

// Only the first 8 bytes of a listed name count.
TEST_F(SaveCommandTest, ListedNameBlocksItsFirstEightBytes) {
  t.ProgramList[1] = sjis::Sjis("ｶｷｸｹｺｻｼｽｾ");
  // Spells the first eight of the nine listed bytes. The store callback accepts everything and no
  // such file exists, so the refusal can come only from the list.
  Start(PressNameKeys({6, 7, 8, 9, 10, 11, 12, 13, 60, 6, 60}));
  const std::optional<std::string> name = NameKeyboard(t, *m, BuildNameKeys(), [](const std::string&) { return true; });
  ASSERT_TRUE(name);
  EXPECT_EQ(sjis::Utf8(*name), "ｶ");
  EXPECT_EQ(Tones(4000), 1);
  // The refusal message has been wiped by the time the second name is accepted.
  EXPECT_EQ(m->TextAt(11, 49, 28), std::string(28, ' '));
}

TEST_F(SaveCommandTest, FileMadeAfterTheListWasReadIsNotOverwritten) {
  std::vector<std::string> keys = PressNameKeys({1, 2, 60, 3, 60});
  // The second Return completes ｱｲ, before ＯＫ is pressed. The list was read earlier and lacks the
  // new file, so the check for the file itself has to catch it.
  keys = AfterReturn(keys, 2, "F1");
  Start(keys);
  OnF1([&] { PutFile("ｱｲ", "theirs\r\n"); });
  SaveCommand(t, *m);
  EXPECT_EQ(HostRead("ｱｲ"), "theirs\r\n");
  EXPECT_EQ(sjis::Utf8(t.ProgramName), "ｳ");
  EXPECT_EQ(HostRead("ｳ"), FileBytes());
}

// The disk fills up while the program is written: no half file, no new
// name, and the pupil is told that nothing was saved.
TEST_F(SaveCommandTest, FullDiskSaysNothingWasSaved) {
  std::vector<std::string> keys = PressNameKeys({1, 60});
  keys.push_back("RET");  // for the box
  Start(keys);
  // The 20 line ends alone take 40 bytes, so the program cannot fit into 10.
  m->Core().disk->bytes_left = 10;
  EXPECT_THROW(SaveCommand(t, *m), platform::Restart);
  EXPECT_EQ(Text(14, 21, 26), "  ディスクがいっぱいです！");
  EXPECT_EQ(Text(15, 21, 40), "  保存できませんでした。何かキーを押す。");
  EXPECT_EQ(m->Core().graphics.At(152, 192), 4);
  // A failed write must leave no partial file behind.
  EXPECT_TRUE(HostNames().empty());
  EXPECT_EQ(t.ProgramName, "OLD");
  EXPECT_EQ(t.Steps, steps);
}

// Another pupil's save takes the name between the last check and the link:
// the name is refused as if it had been listed, and another one is spelled.
TEST_F(SaveCommandTest, NameTakenWhileSavingIsRefusedAndAnotherSpelled) {
  std::vector<std::string> keys = PressNameKeys({1, 60, 2, 60});
  Start(keys);
  int links = 0;
  m->Core().before_link = [&](const std::string&) {
    // Only the first link meets a rival file, so the second name goes through. The file check has
    // already passed by then, and the refusal comes from the store callback returning false.
    if (links++ == 0) PutFile("ｱ", "theirs\r\n");
  };
  SaveCommand(t, *m);
  EXPECT_EQ(HostRead("ｱ"), "theirs\r\n");
  EXPECT_EQ(sjis::Utf8(t.ProgramName), "ｲ");
  EXPECT_EQ(HostRead("ｲ"), FileBytes());
  EXPECT_EQ(HostNames(), (std::vector<std::string>{"ｱ", "ｲ"}));
}

TEST_F(SaveCommandTest, NinetyNineNamesLeaveRoomForOneMore) {
  // Entry 100 stays empty with 99 names, the highest count that still opens the keyboard.
  for (int k = 1; k <= 99; ++k) PutFile("N" + std::to_string(k));
  Start(PressNameKeys({1, 60}));
  SaveCommand(t, *m);
  EXPECT_EQ(sjis::Utf8(t.ProgramName), "ｱ");
  EXPECT_EQ(HostRead("ｱ"), FileBytes());
}

TEST_F(SaveCommandTest, HundredNamesRefuseBeforeTheKeyboard) {
  for (int k = 1; k <= 100; ++k) PutFile("N" + std::to_string(k));
  Start(PressNameKeys({1, 60}));
  // Taken after the hundred files exist, so the later comparison shows that the refused command
  // added or removed nothing.
  const auto before = HostNames();
  EXPECT_THROW(SaveCommand(t, *m), platform::Restart);
  EXPECT_EQ(Text(23, 1, 52), "              これ以上、プログラムを保存できません！");
  // The message opens with 14 blanks, so its first visible character stands in column 15.
  EXPECT_EQ(m->ColorAt(23, 15), 3);
  EXPECT_NE(Text(3, 5, 1), "ｱ");  // no keyboard
  EXPECT_EQ(HostNames(), before);
  EXPECT_EQ(t.ProgramName, "OLD");
  EXPECT_EQ(t.Steps, steps);
}

}  // namespace
