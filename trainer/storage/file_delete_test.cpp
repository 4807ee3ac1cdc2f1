/*
 * Drives the delete command with scripted keys over two saved files and checks which of them is
 * left. The other half of each check is that the program in memory, its name and its steps, comes
 * through unchanged, whether the answer is yes, no or an abandoned question.
 */
#include "trainer/storage/program_list.h"
#include "trainer/storage/storage_commands.h"
#include "trainer/storage/storage_test_fixture.h"

namespace {

// The program in memory carries the name of the second file, so deleting that file is the case
// where name and table could be lost with it.
struct FileDeleteTest : StorageTest {
  StepTexts steps{};
  FileDeleteTest() {
    PutFile("A1", "a\r\n");
    PutFile("ｱｲｳｴｵｶｷｸ", "b\r\n");
    steps[1] = sjis::Sjis("出力  1　ON");
    t.Steps = steps;
    t.ProgramName = sjis::Sjis("ｱｲｳｴｵｶｷｸ");
  }
};

TEST_F(FileDeleteTest, YesDeletesTheCurrentProgramsFileAndKeepsTheTable) {
  std::string question, answers;
  int box = -1;
  // RIGHT moves from A1 to the second file and RET picks it; F1 fires the probe below while the
  // question stands, and the last RET says yes.
  Start({"RIGHT", "RET", "F1", "RET"});
  m->SetTrap(1, [&] {
    question = m->TextAt(14, 21, 40);
    answers = Text(15, 21, 40);
    box = m->Point(152, 192);
  });
  m->ArmTrap(1, true);
  FileDeleteCommand(t, *m);

  // Cut after 40 bytes, in the trailing blanks.
  EXPECT_EQ(question, sjis::Sjis(" 本当に ｱｲｳｴｵｶｷｸ を削除していいですか？ "));
  EXPECT_EQ(answers, "      Yes-->[ ﾘﾀｰﾝ ]  No--> [ ESC ]     ");
  EXPECT_EQ(box, 1);
  EXPECT_FALSE(HostHas("ｱｲｳｴｵｶｷｸ"));
  EXPECT_TRUE(HostHas("A1"));
  EXPECT_EQ(t.Steps, steps);
  EXPECT_EQ(sjis::Utf8(t.ProgramName), "ｱｲｳｴｵｶｷｸ");
  EXPECT_EQ(Tones(4000), 2);  // the pick and the deletion
  EXPECT_EQ(sjis::Utf8(t.LastCommand), "＠ﾌｧｲﾙ削除");

  // The name is free again: the next listing no longer holds it.
  ReadProgramList(t, *m);
  EXPECT_EQ(t.ProgramList[1], "A1");
  EXPECT_TRUE(t.ProgramList[2].empty());
}

TEST_F(FileDeleteTest, NoOrEscapeDeletesNothing) {
  // Escape at the question, "n" at the question, and escape on the grid before anything is picked.
  const std::vector<std::string> answers[] = {{"RET", "ESC"}, {"RET", "n"}, {"ESC"}};
  for (const auto& keys : answers) {
    std::vector<std::string> script;
    // One-character entries are typed as text; longer ones are key names.
    for (const auto& k : keys) script.push_back(k.size() == 1 ? "TEXT " + k : k);
    Start(script);
    FileDeleteCommand(t, *m);
    EXPECT_TRUE(HostHas("A1"));
    EXPECT_TRUE(HostHas("ｱｲｳｴｵｶｷｸ"));
    EXPECT_EQ(sjis::Utf8(t.ProgramName), "ｱｲｳｴｵｶｷｸ");
    EXPECT_EQ(Tones(500), 1);
  }
}

// STOP during the question: the picked name must not become the program's.
TEST_F(FileDeleteTest, AbandonedQuestionKeepsTheProgramName) {
  // RET picks A1, so without the restore the name would now be "A1".
  Start({"RET", "STOP"});
  m->SetTrap(platform::trap::kStop, [] { throw platform::Restart{}; });
  m->ArmTrap(platform::trap::kStop, true);
  EXPECT_THROW(FileDeleteCommand(t, *m), platform::Restart);
  EXPECT_EQ(sjis::Utf8(t.ProgramName), "ｱｲｳｴｵｶｷｸ");
  EXPECT_TRUE(HostHas("A1"));
}

}  // namespace
