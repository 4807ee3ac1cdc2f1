// The README's pictures in docs/ show what the kit draws now: each is made
// again by scripts/screenshots and compared pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testkit/headless_machine.h"
#include "platform/testkit/golden.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::ReadFile;

TEST(Screenshots, DocsShowTheScreensAsTheKitDrawsThemNow) {
  // ASSERT ends the test here when the variable is unset, before a null pointer could be made into
  // a path.
  const char* root = std::getenv("RIKORO_SOURCE_DIR");
  ASSERT_NE(root, nullptr) << "RIKORO_SOURCE_DIR is set by ctest: run the test through it";
  const fs::path source = root;
  const fs::path out = platform::testing::MakeTempDir();
  // The single quotes keep a path with blanks one shell word; both output streams of the script go
  // to log.txt beside the pictures, to be quoted if it fails.
  const std::string command = "RIKORO_BUILD='" + std::string(RIKORO_BUILD) + "' '" +
                              (source / "scripts/screenshots").string() + "' '" + out.string() + "' >'" +
                              (out / "log.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(out / "log.txt");
  for (const char* name : {"main", "menu", "run", "save", "plant2", "plant4", "plant5", "plant6", "plant7", "plant8"}) {
    const std::string file = std::string(name) + ".png";
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const auto docs = platform::testing::golden_detail::DecodePng(ReadFile(source / "docs" / file), w1, h1);
    const auto now = platform::testing::golden_detail::DecodePng(ReadFile(out / file), w2, h2);
    // Checked on the new picture alone, so two equally wrong sizes cannot pass as a match; a miss
    // ends the whole test.
    ASSERT_EQ(w2, 640) << file;
    ASSERT_EQ(h2, 400) << file;
    // Sizes count besides pixels: 640x400 and 400x640 both hold 256000. EXPECT lets the loop go on
    // and name each outdated picture.
    EXPECT_TRUE(w1 == w2 && h1 == h2 && docs == now)
        << "docs/" << file << " no longer shows that screen: run scripts/screenshots and commit docs/";
  }
}

}  // namespace
