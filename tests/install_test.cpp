// The kit installed into a prefix of its own, away from the build tree and
// from the configured one: the trainer finds its menus beside itself and a
// plant link starts its plant.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testing.h"

namespace {

namespace fs = std::filesystem;

using platform::testing::ReadFile;

struct InstalledKit {
  fs::path dir = platform::testing::MakeTempDir();
  fs::path prefix = dir / "somewhere" / "kit";

  int Install() const {
    const std::string command = std::string("'") + RIKORO_CMAKE + "' --install '" + RIKORO_BUILD + "' --prefix '" +
                                prefix.string() + "' >'" + (dir / "install.log").string() + "' 2>&1";
    return std::system(command.c_str());
  }
  // Runs an installed command headlessly in a fresh working directory.
  int Run(const std::string& program, const std::string& work, const std::vector<std::string>& keys) const {
    fs::create_directories(dir / work);
    std::string script;
    for (const auto& key : keys) script += key + "\n";
    std::ofstream(dir / work / "keys.txt") << script;
    const std::string command = "cd '" + (dir / work).string() + "' && env -u RIKORO_DATA -u rkdata -u RKDATA" +
                                " RIKORO_VIDEO=headless RIKORO_KEYS=keys.txt RIKORO_SNAP=snap RIKORO_TRACE=trace.txt '" +
                                (prefix / "bin" / program).string() + "' >run.log 2>&1";
    return std::system(command.c_str());
  }
  std::vector<std::string> Rows(const std::string& work, const std::string& snap) const {
    std::ifstream in(dir / work / "snap" / (snap + ".txt"));
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
  }
};

TEST(Install, AnyPrefixGivesAWorkingTrainerAndPlantLinks) {
  InstalledKit kit;
  ASSERT_EQ(kit.Install(), 0) << ReadFile(kit.dir / "install.log");
  EXPECT_TRUE(fs::is_regular_file(kit.prefix / "share/rikoro/RIKORO.DAT"));
  for (int n = 1; n <= 4; ++n) {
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

}  // namespace
