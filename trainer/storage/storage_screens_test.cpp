// The storage commands from the main screen, through the command frame and
// the error trap.
#include "common/step_text.h"
#include "trainer/shell/screen_restart.h"
#include "trainer/storage/storage_test_fixture.h"

namespace {

// Drives the main screen with timed key scripts and checks what the storage commands leave behind.
// A test prepares the trainer state, builds a machine with StartScreens, then lets RunMainScreen
// run until the script's end raises EndProgramRequest. Only then are the snapshots, the final
// screen text and the trainer's fields compared.
struct StorageScreensTest : StorageTest {
  std::string snaps = platform::testing::MakeTempDir();

  void StartScreens(const std::string& script) {
    platform::testing::HeadlessOptions o;
    o.keys = script;
    o.cwd = dir;
    o.snap_dir = snaps;
    m = platform::testing::MakeHeadlessMachine(o);
  }
  void RunMainScreen() {
    try {
      ScreenRestart(t, *m);
    } catch (const platform::EndProgramRequest& e) {
      // Status 0 is required, so a run that ends with an error code fails here.
      EXPECT_EQ(e.status, 0);
    }
  }
  std::string SnapRow(const std::string& name, int row) const { return platform::testing::SnapRow(snaps, name, row); }
};

TEST_F(StorageScreensTest, MissingDataDirectoryShowsTheDiskBoxAndKeepsTheProgram) {
  for (const char* key : {"F9", "F10", "S-F1", "S-F10"}) {
    // The trainer outlives each pass, so directory, steps and name are set afresh for every key.
    t.DataDir = "GONE\\";
    t.Steps = DefaultProgram();
    t.ProgramName = "KEEP";
    StartScreens(std::string("WAIT 0.5\n") + key + "\nWAIT 1\nSNAP box\nRET\nWAIT 0.5\n");
    RunMainScreen();
    EXPECT_NE(SnapRow("box", 14).find("フロッピーディスクが入っていません！"), std::string::npos) << key;
    EXPECT_EQ(t.Steps, DefaultProgram()) << key;
    EXPECT_EQ(t.ProgramName, "KEEP") << key;
    EXPECT_EQ(Text(3, 25, 15), " 1 :出力  1　ON") << key;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir) / "GONE")) << key;
  }
}

// A program put into the data directory by hand, under its UTF-8 katakana
// name, is listed and loads from the main screen.
TEST_F(StorageScreensTest, HandPlacedKatakanaFileLoads) {
  PutFile("ｶﾞｯｺｳ", sjis::Sjis("出力  3　ON\r\n\r\n時間  5秒\r\n"));
  t.Steps = DefaultProgram();
  StartScreens("WAIT 0.5\nF9\nWAIT 0.5\nSNAP grid\nRET\nWAIT 0.5\n");
  RunMainScreen();
  // Searching backwards from position 0 can match only there, making this a starts-with test.
  EXPECT_EQ(SnapRow("grid", 3).rfind("   ｶﾞｯｺｳ ", 0), 0u);
  EXPECT_EQ(sjis::Utf8(t.ProgramName), "ｶﾞｯｺｳ");
  EXPECT_EQ(sjis::Utf8(t.Steps[1]), "出力  3　ON");
  // The blank second line keeps its place, so the third line lands in step 3.
  EXPECT_TRUE(t.Steps[2].empty());
  EXPECT_EQ(sjis::Utf8(t.Steps[3]), "時間  5秒");
  for (int i = 4; i <= 21; ++i) EXPECT_TRUE(t.Steps[static_cast<std::size_t>(i)].empty()) << i;
  EXPECT_NE(Text(1, 1, 80).find("ｶﾞｯｺｳ"), std::string::npos);
}

}  // namespace
