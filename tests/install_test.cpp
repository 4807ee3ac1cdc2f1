// The kit installed into a prefix of its own, away from the build tree and
// from the configured one: the trainer finds its menus beside itself, a
// plant link starts its plant, and the desktop entry keeps pupils' files in
// a folder of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testkit/headless_machine.h"

namespace {

namespace fs = std::filesystem;

using platform::testing::ReadFile;

struct InstalledKit {
  fs::path dir = platform::testing::MakeTempDir();
  fs::path prefix = dir / "somewhere" / "kit";

  InstalledKit() {
    const std::string command = std::string("'") + RIKORO_CMAKE + "' --install '" + RIKORO_BUILD + "' --prefix '" +
                                prefix.string() + "' >'" + (dir / "install.log").string() + "' 2>&1";
    installed = std::system(command.c_str()) == 0;
  }
  bool installed = false;

  // Runs a command line headlessly in dir/<work>, with the installed
  // programs first on PATH; the results stay in dir/<work>.
  int Run(const std::string& command_line, const std::string& work, const std::vector<std::string>& keys,
          const std::string& env = "") const {
    const fs::path w = dir / work;
    fs::create_directories(w);
    std::string script;
    for (const auto& key : keys) script += key + "\n";
    std::ofstream(w / "keys.txt") << script;
    const std::string command = "cd '" + w.string() + "' && env -u RIKORO_DATA -u rkdata -u RKDATA -u RIKORO_HOME" +
                                " PATH='" + (prefix / "bin").string() + "':\"$PATH\" " + env +
                                " RIKORO_VIDEO=headless RIKORO_CLOCK='2026-03-15 10:00:00' RIKORO_KEYS='" +
                                (w / "keys.txt").string() + "' RIKORO_SNAP='" + (w / "snap").string() +
                                "' RIKORO_TRACE='" + (w / "trace.txt").string() + "' " + command_line + " >'" +
                                (w / "run.log").string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::vector<std::string> Rows(const std::string& work, const std::string& snap) const {
    return platform::testing::SnapRows(dir / work / "snap", snap);
  }
};

TEST(Install, AnyPrefixGivesAWorkingTrainerAndPlantLinks) {
  InstalledKit kit;
  ASSERT_TRUE(kit.installed) << ReadFile(kit.dir / "install.log");
  for (const char* file : {"share/rikoro/RIKORO.DAT", "share/applications/rikoro.desktop",
                           "share/icons/hicolor/scalable/apps/rikoro.svg", "share/man/man1/rikoro.1.gz",
                           "share/man/ja/man1/rikoro.1.gz", "share/doc/rikoro/copyright"}) {
    EXPECT_TRUE(fs::is_regular_file(kit.prefix / file)) << file;
  }
  for (int n = 1; n <= 8; ++n) {
    const fs::path link = kit.prefix / "bin" / ("plant" + std::to_string(n));
    EXPECT_TRUE(fs::is_symlink(link)) << link;
    EXPECT_EQ(fs::read_symlink(link), "rikoro") << link;
  }

  // The output menu comes from the installed RIKORO.DAT; its first entry lands in the program.
  ASSERT_EQ(kit.Run("rikoro", "trainer", {"WAIT 15", "F1", "WAIT 1", "SNAP menu", "RET", "WAIT 1", "SNAP main"}), 0)
      << ReadFile(kit.dir / "trainer/run.log");
  const auto menu = kit.Rows("trainer", "menu");
  const auto main = kit.Rows("trainer", "main");
  ASSERT_EQ(menu.size(), 25U);
  ASSERT_EQ(main.size(), 25U);
  EXPECT_EQ(menu[2].rfind(" 出力  1　ON", 0), 0U) << menu[2];
  EXPECT_NE(main[18].find("17:出力  1　ON"), std::string::npos) << main[18];

  // plant3 is the crossing's simulator: without a hand-over file it says so.
  ASSERT_EQ(kit.Run("plant3", "plant", {"WAIT 2", "SNAP plant"}), 0) << ReadFile(kit.dir / "plant/run.log");
  EXPECT_NE(ReadFile(kit.dir / "plant/trace.txt").find(" start PLANT3\n"), std::string::npos);
  const auto plant = kit.Rows("plant", "plant");
  ASSERT_EQ(plant.size(), 25U);
  EXPECT_NE(plant[13].find("RIKORO$$ からプログラムを読めません。"), std::string::npos) << plant[13];
}

TEST(Install, ACopyWithoutItsMenuFileSaysOnceWhereItLookedAndShowsTheSameScreens) {
  InstalledKit kit;
  ASSERT_TRUE(kit.installed) << ReadFile(kit.dir / "install.log");
  const std::vector<std::string> keys = {"WAIT 15", "SNAP main", "F1", "WAIT 1", "HELP", "WAIT 1", "SNAP after"};
  ASSERT_EQ(kit.Run("rikoro", "whole", keys), 0) << ReadFile(kit.dir / "whole/run.log");
  fs::remove(kit.prefix / "share/rikoro/RIKORO.DAT");
  ASSERT_EQ(kit.Run("rikoro", "copy", keys), 0) << ReadFile(kit.dir / "copy/run.log");

  const std::string said = ReadFile(kit.dir / "copy/run.log");
  ASSERT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(said.rfind("rikoro: RIKORO.DAT (the menus and help) is in none of ", 0), 0U) << said;
  for (const fs::path& place : {kit.dir / "copy", kit.prefix / "share/rikoro"})
    EXPECT_NE(said.find(place.string()), std::string::npos) << place;
  // The screens are the ones a kit without the file has always shown.
  EXPECT_EQ(kit.Rows("copy", "main"), kit.Rows("whole", "main"));
  EXPECT_EQ(ReadFile(kit.dir / "whole/run.log"), "");
}

TEST(Install, TheDesktopEntryWorksInAFolderOfItsOwnAndTheDataDirectoryStillWins) {
  InstalledKit kit;
  ASSERT_TRUE(kit.installed) << ReadFile(kit.dir / "install.log");
  std::string exec;
  std::ifstream entry(kit.prefix / "share/applications/rikoro.desktop");
  for (std::string line; std::getline(entry, line);) {
    if (line.rfind("Exec=", 0) == 0) exec = line.substr(5);
  }
  ASSERT_FALSE(exec.empty());
  const fs::path home = kit.dir / "home";
  fs::create_directories(home);
  const std::string as_user = "HOME='" + home.string() + "'";
  const std::vector<std::string> print = {"WAIT 15", "S-F8", "WAIT 2", "RET", "WAIT 10"};

  // From the menu the home folder stays clean: the printout lands in ~/rikoro, made at first start.
  ASSERT_EQ(kit.Run(exec, "home", print, as_user), 0) << ReadFile(kit.dir / "home/run.log");
  EXPECT_TRUE(fs::is_regular_file(home / "rikoro" / "RIKORO.PRN"));
  EXPECT_FALSE(fs::exists(home / "RIKORO.PRN"));

  // RKDATA still names where the pupil's files go: here the log of a labelled pupil.
  const fs::path data = kit.dir / "data";
  fs::create_directories(data);
  std::ofstream(data / "RIKORO.LBL") << "ABCD\r\n";
  ASSERT_EQ(kit.Run(exec, "home", print, as_user + " RKDATA='" + data.string() + "'"), 0)
      << ReadFile(kit.dir / "home/run.log");
  EXPECT_TRUE(fs::is_regular_file(data / "ABCD0315.LOG"));
  EXPECT_FALSE(fs::exists(home / "rikoro" / "ABCD0315.LOG"));
}

}  // namespace
