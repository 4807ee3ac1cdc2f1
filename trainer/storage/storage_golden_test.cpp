// The storage screens as the pupil sees them, against committed goldens.
// Each script ends while its screen is open, so the machine holds it.
#include "common/step_text.h"
#include "platform/testkit/golden.h"
#include "trainer/shell/screen_restart.h"
#include "trainer/storage/storage_test_fixture.h"

namespace {

struct StorageGoldenTest : StorageTest {
  std::string ScreenAfter(const std::vector<std::string>& keys, const std::string& golden) {
    t.Steps = DefaultProgram();
    t.ProgramName = sjis::Sjis("ｱｲｳｴｵｶｷｸ");
    Start(keys);
    EXPECT_TRUE(StillWaitingAtScriptEnd([&] { ScreenRestart(t, *m); }));
    return platform::testing::MatchGolden(*m, platform::testing::GoldenDir("trainer/storage/golden"), golden);
  }
};

TEST_F(StorageGoldenTest, LoadGrid) {
  for (const char* name : {"A1", "B2", "ｱｲｳ", "ｶﾞｯｺｳ", "ﾃｽﾄ", "99"}) PutFile(name);
  EXPECT_EQ(ScreenAfter({"F9", "RIGHT", "DOWN"}, "load_grid"), "");
}

TEST_F(StorageGoldenTest, NameKeyboard) {
  for (const char* name : {"A1", "B2", "ｱｲｳ"}) PutFile(name);
  std::vector<std::string> keys{"F10"};
  for (const std::string& k : PressNameKeys({1, 2, 59, 3})) keys.push_back(k);
  keys.push_back("RIGHT");
  EXPECT_EQ(ScreenAfter(keys, "name_keyboard"), "");
}

TEST_F(StorageGoldenTest, DeleteQuestion) {
  PutFile("A1");
  PutFile("ｱｲｳｴｵｶｷｸ");
  EXPECT_EQ(ScreenAfter({"S-F10", "RIGHT", "RET"}, "delete_question"), "");
}

}  // namespace
