// A data folder shared with other writers: the machine looks at it as it is
// now and hands each change to it, never writing its mirror behind its back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"

namespace {

namespace fs = std::filesystem;
using platform::FolderResult;

// The shared store as a map; Refresh copies it into the mirror directory.
class FakeFolder final : public platform::SharedFolder {
 public:
  explicit FakeFolder(std::string dir) : dir_(std::move(dir)) {}
  std::map<std::string, std::string> store;
  std::set<std::string> raced;  // names another writer takes just before this one's create
  bool full = false;

  const std::string& Dir() const override { return dir_; }
  FolderResult Refresh() override {
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
    for (const auto& [name, bytes] : store) std::ofstream(fs::path(dir_) / name, std::ios::binary) << bytes;
    return FolderResult::kDone;
  }
  FolderResult Create(const std::string& name, std::string_view bytes) override {
    if (raced.count(name) != 0) store[name] = "theirs";
    if (store.count(name) != 0) return FolderResult::kTaken;
    store[name] = std::string(bytes);
    return FolderResult::kDone;
  }
  FolderResult Append(const std::string& name, std::string_view bytes) override {
    if (full) return FolderResult::kFull;
    store[name] += bytes;
    return FolderResult::kDone;
  }
  FolderResult Remove(const std::string& name) override {
    return store.erase(name) != 0 ? FolderResult::kDone : FolderResult::kMissing;
  }

 private:
  std::string dir_;
};

int CodeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::DosError& e) {
    return e.code;
  }
  return 0;
}

TEST(SharedFolder, LooksAreFreshAndEachChangeIsTheFolders) {
  const std::string cwd = platform::testing::MakeTempDir();
  platform::testing::HeadlessOptions o;
  o.keys = "WAIT 100000";
  o.cwd = cwd;
  auto m = platform::testing::MakeHeadlessMachine(o);
  auto folder = std::make_shared<FakeFolder>(cwd);
  m->Core().settings.shared_folder = folder;

  // Saved elsewhere: listed, found and read.
  folder->store["ﾃｽﾄ"] = "elsewhere\r\n";
  EXPECT_EQ(m->Files("*."), std::vector<std::string>{"\xC3\xBD\xC4"});
  EXPECT_TRUE(m->Exists("\xC3\xBD\xC4"));
  EXPECT_EQ(m->OpenInput("\xC3\xBD\xC4", 100).ReadLine(), "elsewhere");

  // A new file goes to the folder; a name taken there, before or during the save, is refused.
  m->WriteNewFile("NEW", "mine");
  EXPECT_EQ(folder->store["NEW"], "mine");
  folder->store["OTHER"] = "theirs";
  EXPECT_EQ(CodeOf([&] { m->WriteNewFile("other", "mine"); }), platform::dos_error::kFileExists);
  folder->raced.insert("RACE");
  EXPECT_EQ(CodeOf([&] { m->WriteNewFile("RACE", "mine"); }), platform::dos_error::kFileExists);
  EXPECT_EQ(folder->store["OTHER"], "theirs");
  EXPECT_EQ(folder->store["RACE"], "theirs");

  // Appends from here and elsewhere keep each other's records.
  m->AppendWhole("A.LOG", "1\r\n");
  folder->store["A.LOG"] += "elsewhere\r\n";
  m->AppendWhole("a.log", "2\r\n");
  EXPECT_EQ(folder->store["A.LOG"], "1\r\nelsewhere\r\n2\r\n");
  folder->full = true;
  EXPECT_EQ(CodeOf([&] { m->AppendWhole("A.LOG", "3\r\n"); }), platform::dos_error::kDiskFull);

  // Deleted elsewhere: gone from every look, and no delete here.
  folder->store.erase("NEW");
  EXPECT_FALSE(m->Exists("NEW"));
  EXPECT_EQ(CodeOf([&] { m->Kill("NEW"); }), platform::dos_error::kFileNotFound);
  m->Kill("OTHER");
  EXPECT_EQ(folder->store.count("OTHER"), 0u);
}

}  // namespace
