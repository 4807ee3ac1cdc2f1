// Where the board tests get their StandardFirmata image: only what
// scripts/setup fetched or RIKORO_FIRMWARE names, checked by its digest; asked
// while the tests run, it fetches nothing and says at once what is wrong.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

#ifdef UNO_FETCH
namespace fs = std::filesystem;

struct Answer {
  int status = -1;
  std::string said;
};

Answer Where(const std::string& env) {
  Answer a;
  const std::string command = "env -u RIKORO_FIRMWARE " + env + " npm_config_registry=http://127.0.0.1:9/ '" UNO_FETCH
                              "' --where 2>&1";
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return a;
  for (char buf[512]; std::fgets(buf, sizeof buf, p);) a.said += buf;
  a.status = ::pclose(p);
  return a;
}

std::string Copy(const fs::path& from, const fs::path& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream(to, std::ios::binary) << in.rdbuf();
  return to.string();
}
#endif

TEST(FirmwareImage, MissingOrWrongSaysWhyAndHowAtOnceAndFetchesNothing) {
#ifndef UNO_FETCH
  GTEST_SKIP() << "built without simavr";
#else
  char tmpl[] = "/tmp/rikoro-firmware-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  const fs::path empty = dir / "empty-cache", bad_cache = dir / "bad-cache";
  fs::create_directories(empty);
  fs::create_directories(bad_cache);
  std::ofstream(bad_cache / "StandardFirmata.cpp.hex") << ":00000001FF\n";  // a valid hex, not the image
  std::ofstream(dir / "other.hex") << ":00000001FF\n";

  struct Case {
    std::string env, want;
  } cases[] = {
      {"RIKORO_CACHE=" + empty.string(), "no StandardFirmata image in " + empty.string() + " (scripts/setup test fetches it"},
      {"RIKORO_CACHE=" + bad_cache.string(), "its sha256 is not"},
      {"RIKORO_FIRMWARE=" + (dir / "other.hex").string(), "RIKORO_FIRMWARE=" + (dir / "other.hex").string() + " is not"},
      {"RIKORO_FIRMWARE=" + (dir / "none.hex").string(), "none.hex: no such file"},
  };
  for (const Case& c : cases) {
    const Answer a = Where(c.env);
    EXPECT_NE(a.status, 0) << c.env;
    EXPECT_NE(a.said.find(c.want), std::string::npos) << c.env << "\n" << a.said;
  }
  EXPECT_TRUE(fs::is_empty(empty));  // nothing was fetched into it

  // The image itself, named by the user from anywhere, is taken as it is.
  const Answer cached = Where("");
  if (cached.status == 0) {
    std::string path = cached.said.substr(0, cached.said.find('\n'));
    const std::string mine = Copy(path, dir / "my copy.hex");
    const Answer given = Where("RIKORO_FIRMWARE='" + mine + "' RIKORO_CACHE=" + empty.string());
    EXPECT_EQ(given.status, 0) << given.said;
    EXPECT_EQ(given.said, mine + "\n");
  }
  fs::remove_all(dir);
#endif
}

}  // namespace
