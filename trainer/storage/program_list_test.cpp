/*
 * Checks how the data directory becomes ProgramList, how a file is looked up by name, and which
 * names are turned into a path. The tests put real files into the fixture's directories and read
 * them back through the machine.
 */
#include "trainer/storage/program_list.h"

#include "trainer/storage/storage_test_fixture.h"

namespace {

using ProgramListTest = StorageTest;

// Stops at the first empty entry, so names behind a gap would not be returned.
std::vector<std::string> Listed(const Trainer& t) {
  std::vector<std::string> names;
  for (std::size_t k = 1; k < t.ProgramList.size() && !t.ProgramList[k].empty(); ++k) names.push_back(sjis::Utf8(t.ProgramList[k]));
  return names;
}

TEST_F(ProgramListTest, NamesWithoutExtensionInByteOrder) {
  Start();
  // The files are made out of order, so the sorted result cannot come from the order of creation.
  PutFile("ｲﾛﾊ");
  PutFile("B2");
  PutFile("A1");
  PutFile("ｱｲｳ");
  PutFile("ABCD0315.LOG");  // execution logs never appear
  PutFile("RIKORO.LBL");
  std::filesystem::create_directory(Data() / "SUB");
  ReadProgramList(t, *m);
  EXPECT_EQ(Listed(t), (std::vector<std::string>{"A1", "B2", "ｱｲｳ", "ｲﾛﾊ"}));
  // 112 entries and the unused entry 0.
  ASSERT_EQ(t.ProgramList.size(), 113u);
  EXPECT_TRUE(t.ProgramList[0].empty());
  // The probe file is gone again.
  EXPECT_FALSE(HostHas("ﾀﾞﾐｰ.DAT"));
}

TEST_F(ProgramListTest, EmptyDirectoryGivesAnEmptyList) {
  Start();
  // Stale text in every entry shows that reading replaces the whole list, not just the entries it
  // has names for.
  t.ProgramList.assign(113, "STALE");
  ReadProgramList(t, *m);
  EXPECT_EQ(Listed(t).size(), 0u);
  for (const std::string& entry : t.ProgramList) EXPECT_TRUE(entry.empty());
}

TEST_F(ProgramListTest, AtMost112Names) {
  Start();
  for (int k = 1; k <= 120; ++k) {
    char name[8];
    // The zero padding makes byte order equal number order; without it N10 would come before N2
    // and entry 112 would not be N112.
    std::snprintf(name, sizeof name, "N%03d", k);
    PutFile(name);
  }
  ReadProgramList(t, *m);
  ASSERT_EQ(t.ProgramList.size(), 113u);
  EXPECT_EQ(t.ProgramList[1], "N001");
  EXPECT_EQ(t.ProgramList[112], "N112");
}

TEST_F(ProgramListTest, MissingDataDirectoryIsDiskNotReady) {
  Start();
  // This call removes a directory only when it is empty, so no file may be put there first.
  std::filesystem::remove(Data());
  try {
    ReadProgramList(t, *m);
    FAIL() << "listed a missing directory";
  } catch (const platform::DosError& e) {
    EXPECT_EQ(e.code, platform::dos_error::kDiskNotReady);
  }
}

TEST_F(ProgramListTest, FileExistsByExactName) {
  Start();
  PutFile("RIKORO.LBL");
  PutFile("ｱｲｳ");
  // Written beside the data directory, not in it: FileExists must find it and DataFileExists must
  // not.
  std::ofstream(std::filesystem::path(dir) / "RIKORO$$") << "x";
  const struct {
    bool data_dir;
    std::string name;
    int exists;
  } cases[] = {
      {false, "RIKORO$$", 1},
      {false, "rikoro$$", 1},
      {false, "RIKORO", 0},
      {false, "PLANT1.EXE", 0},
      {true, "RIKORO.LBL", 1},
      {true, sjis::Sjis("ｱｲｳ"), 1},
      {true, sjis::Sjis("ｱｲ"), 0},
      {true, "RIKORO$$", 0},
  };
  for (const auto& c : cases) {
    const int got = c.data_dir ? DataFileExists(t, *m, c.name) : FileExists(*m, c.name);
    EXPECT_EQ(got, c.exists) << sjis::Utf8(c.name);
  }
}

TEST_F(ProgramListTest, ProgramPathsStayInTheDataDirectory) {
  EXPECT_EQ(ProgramFilePath(t, "ABC"), "DATA\\ABC");
  // A parent directory, both separators, a drive, an empty name, and nine characters where eight
  // is the limit.
  for (const char* bad : {"..", "..\\X", "A/B", "C:X", "", "123456789"}) {
    try {
      ProgramFilePath(t, bad);
      ADD_FAILURE() << bad;
    } catch (const platform::DosError& e) {
      EXPECT_EQ(e.code, platform::dos_error::kBadFileName) << bad;
    }
  }
}

}  // namespace
