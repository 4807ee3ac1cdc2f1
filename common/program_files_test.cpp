/*
 * Checks the saved-program and hand-over files on a real temporary folder, which a headless
 * machine has as its current directory. Most tests put bytes on the disk directly and read them
 * through the machine, or compare what the machine wrote with bytes built by hand, so a mistake
 * shared by reader and writer cannot cancel out. The last tests break a save off, by SIGKILL or by
 * a limit on the disk's free bytes, and look at what stays in the folder.
 */
#include "common/program_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/text/sjis.h"
#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::HeadlessOptions;
using platform::testing::MakeHeadlessMachine;
using platform::testing::MakeTempDir;
using platform::testing::ReadFile;
using platform::testing::WriteFile;

std::unique_ptr<platform::Machine> MachineIn(const std::string& dir) {
  HeadlessOptions options;
  options.cwd = dir;
  return MakeHeadlessMachine(options);
}

// Members are initialised in the order they are declared, so dir must stay above m, which is built
// from it. gtest makes a new fixture for each test.
struct Files : ::testing::Test {
  std::string dir = MakeTempDir();
  std::unique_ptr<platform::Machine> m = MachineIn(dir);
};

// The gaps, such as steps 3, 5 and 6, are deliberate cases: an empty step must keep its line, or
// the steps after it would move up.
StepTexts SampleProgram() {
  StepTexts s{};
  s[1] = sjis::Sjis("出力  1　ON");
  s[2] = sjis::Sjis("時間  3秒");
  s[4] = sjis::Sjis("ｶｳﾝﾀ  5回 → 10番へ");
  s[7] = sjis::Sjis("マイ命令  ｱｲｳ");
  s[20] = sjis::Sjis("飛べ  1番へ");
  return s;
}

TEST_F(Files, ProgramRoundTripIsTwentyLinesByteForByte) {
  const StepTexts steps = SampleProgram();
  WriteProgramFile(*m, "PROG", steps);

  std::string expected;
  for (int i = 1; i <= 20; ++i) expected += steps[i] + "\r\n";
  EXPECT_EQ(ReadFile(fs::path(dir) / "PROG"), expected);
  EXPECT_EQ(ReadProgramFile(*m, "PROG"), steps);
}

TEST_F(Files, ShortLongAndEmptyProgramFiles) {
  const std::string a = sjis::Sjis("出力  1　ON");
  const std::string b = sjis::Sjis("出力　1　OFF");
  std::string long_file;
  for (int i = 1; i <= 25; ++i) long_file += "L" + std::to_string(i) + "\r\n";
  const struct {
    const char* name;
    std::string bytes;
    int lines;  // steps expected to hold a line
  } cases[] = {
      {"SHORT", a + "\r\n" + b + "\r\n", 2},
      {"NOEND", a + "\r\n" + b, 2},  // a last line without its line end
      {"LF", a + "\n" + b + "\n", 2},
      {"EMPTY", "", 0},
      {"LONG", long_file, 20},  // lines after the 20th are ignored
  };
  for (const auto& c : cases) {
    WriteFile(fs::path(dir) / c.name, c.bytes);
    const StepTexts steps = ReadProgramFile(*m, c.name);
    // Slots 0 and 21 lie outside the twenty lines and must stay empty: of the 25 lines in LONG,
    // L20 lands in step 20 and L21 must not reach slot 21.
    for (int i = 0; i <= 21; ++i) {
      const bool filled = i >= 1 && i <= c.lines;
      EXPECT_EQ(steps[i].empty(), !filled) << c.name << " step " << i;
    }
    if (c.lines == 2) {
      EXPECT_EQ(steps[1], a) << c.name;
      EXPECT_EQ(steps[2], b) << c.name;
    }
    if (c.lines == 20) {
      EXPECT_EQ(steps[20], "L20");
    }
  }
}

TEST_F(Files, GarbageBytesLoadAsTexts) {
  std::string garbage;
  // Every byte value occurs, control bytes and broken double-byte characters included. Ten other
  // bytes come before the first line feed, so step 1 has something to hold.
  for (int i = 0; i < 256; ++i) garbage.push_back(static_cast<char>(i));
  WriteFile(fs::path(dir) / "JUNK", garbage + garbage);
  const StepTexts steps = ReadProgramFile(*m, "JUNK");
  EXPECT_FALSE(steps[1].empty());
  EXPECT_TRUE(steps[21].empty());
}

TEST_F(Files, MissingProgramFileIsFileNotFound) {
  try {
    ReadProgramFile(*m, "NONE");
    FAIL() << "no error";
  } catch (const platform::DosError& e) {
    EXPECT_EQ(e.code, platform::dos_error::kFileNotFound);
  }
}

TEST_F(Files, HandOverRoundTripOfAllFields) {
  HandOver h;
  h.Steps = SampleProgram();
  h.ProgramName = sjis::Sjis("ｱｲｳ");
  h.LogSwitch = "LOG=ON";
  h.LastCommand = sjis::Sjis("＠ｼﾐｭﾚ2");
  h.CommandStartTime = "10:11:12";
  h.LogSequence = 0;
  h.LoopSpeed = 1523;
  h.CommandLine = "-A -K 3 5";
  WriteHandOver(*m, h);

  const std::string bytes = ReadFile(fs::path(dir) / "RIKORO$$");
  std::string expected;
  for (int i = 1; i <= 20; ++i) expected += h.Steps[i] + "\r\n";
  // Both numbers stand with a space on either side, so 1523 is the line " 1523 ", and the reader
  // must take that form back.
  expected += h.ProgramName + "\r\nLOG=ON\r\n" + h.LastCommand + "\r\n10:11:12\r\n 0 \r\n 1523 \r\n-A -K 3 5\r\n";
  EXPECT_EQ(bytes, expected);

  const HandOver back = ReadHandOver(*m);
  EXPECT_EQ(back.Steps, h.Steps);
  EXPECT_EQ(back.ProgramName, h.ProgramName);
  EXPECT_EQ(back.LogSwitch, h.LogSwitch);
  EXPECT_EQ(back.LastCommand, h.LastCommand);
  EXPECT_EQ(back.CommandStartTime, h.CommandStartTime);
  EXPECT_EQ(back.LogSequence, 0);
  EXPECT_EQ(back.LoopSpeed, 1523);
  EXPECT_EQ(back.CommandLine, h.CommandLine);

  // Lines 1 to 20 of a hand-over file are a saved program.
  EXPECT_EQ(ReadProgramFile(*m, kHandOverFile), h.Steps);
}

TEST_F(Files, ShortHandOverIsInputPastEnd) {
  std::string lines;
  // At the top of each pass the file has n lines, so 0 to 26 lines must all fail. The line added
  // in the last pass makes 27, the first length that reads through.
  for (int n = 0; n <= 26; ++n) {
    WriteFile(fs::path(dir) / "RIKORO$$", lines);
    try {
      ReadHandOver(*m);
      FAIL() << n << " lines read";
    } catch (const platform::DosError& e) {
      EXPECT_EQ(e.code, platform::dos_error::kInputPastEnd) << n << " lines";
    }
    lines += "x\r\n";
  }
  WriteFile(fs::path(dir) / "RIKORO$$", lines);
  EXPECT_EQ(ReadHandOver(*m).CommandLine, "x");
}

TEST_F(Files, GarbageHandOverNumbersReadAsZero) {
  std::string lines;
  // All 27 lines are there, so the read gets as far as the two number lines, where text that is no
  // number counts as 0 and raises no error.
  for (int n = 1; n <= 27; ++n) lines += "\xFF\x81zz\r\n";
  WriteFile(fs::path(dir) / "RIKORO$$", lines);
  const HandOver h = ReadHandOver(*m);
  EXPECT_EQ(h.LogSequence, 0);
  EXPECT_EQ(h.LoopSpeed, 0);
}

TEST(PlainProgramName, OnlyPlainFileNamesPass) {
  // The eight half-width kana take one byte each in Shift-JIS and just fit the limit of 8. The
  // name with a NUL gives its length, 3, because a bare literal would stop at the NUL and test the
  // valid name A.
  const struct {
    std::string name;
    bool plain;
  } cases[] = {
      {"A", true},
      {"12345678", true},
      {sjis::Sjis("ｱｲｳｴｵｶｷｸ"), true},
      {sjis::Sjis("ｯﾟ0"), true},
      {sjis::Sjis("ソ"), true},  // 83h 5Ch: its trail byte is no separator
      {"PROG 1", true},
      {"", false},
      {"123456789", false},
      {".", false},
      {"..", false},
      {"A.B", false},
      {"..\\X", false},
      {"DIR\\X", false},
      {"DIR/X", false},
      {"/etc", false},
      {"C:X", false},
      {"A*", false},
      {"A?", false},
      {std::string("A\0B", 3), false},
      {"A\r", false},
      {"\x83", false},  // a lead byte without its trail
  };
  for (const auto& c : cases) EXPECT_EQ(IsPlainProgramName(c.name), c.plain) << sjis::Utf8(c.name);
}

// A save killed at any moment leaves no file or the complete new one. Its
// temporary is never listed, and goes at the next listing once it is old
// enough that no live save can own it.
TEST_F(Files, KilledSaveLeavesNoFileOrTheWholeNewOne) {
  StepTexts steps{};
  for (int i = 1; i <= 20; ++i) steps[i] = std::string(200, 'n');
  std::string bytes;
  for (int i = 1; i <= 20; ++i) bytes += steps[i] + "\r\n";
  // Reads the folder directly, because the machine's own listing is expected to hide these files.
  auto temporaries = [&] {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind(".rikoro-", 0) == 0) found.push_back(e.path());
    return found;
  };

  for (int round = 0; round < 5; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      // The child works on a machine of its own and never leaves the loop, so it cannot run on
      // into the parent's checks.
      auto cm = MachineIn(dir);
      bool told = false;
      for (;;) {
        WriteProgramFile(*cm, "PROG", steps);
        cm->Kill("PROG");
        if (!told) {
          // The byte goes out after one whole save and delete, so the kill falls in a loop that is
          // known to work.
          told = write(ready[1], "x", 1) == 1;
        }
      }
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read below
    // return 0 instead of waiting for ever.
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    kill(child, SIGKILL);
    // Only once the child is gone can nothing more change in the folder while it is checked.
    waitpid(child, nullptr, 0);
    close(ready[0]);

    if (fs::exists(fs::path(dir) / "PROG")) {
      EXPECT_EQ(ReadFile(fs::path(dir) / "PROG"), bytes) << "round " << round;
      // Removed so that the listing below must be empty and the next round starts without the
      // file.
      fs::remove(fs::path(dir) / "PROG");
    }
    EXPECT_EQ(m->Files("*."), std::vector<std::string>{});
  }
  // A temporary of a save that died long ago, and one of a save going on now.
  std::ofstream(fs::path(dir) / ".rikoro-tmp-dead00") << "half";
  std::ofstream(fs::path(dir) / ".rikoro-tmp-live00") << "half";
  // Leftovers of the killed rounds are dated back an hour too, so the probe has to remove
  // everything but the fresh one.
  for (const fs::path& p : temporaries())
    if (p.filename() != ".rikoro-tmp-live00") fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(1));
  m->ProbeDirectory("");
  EXPECT_EQ(temporaries(), std::vector<fs::path>{fs::path(dir) / ".rikoro-tmp-live00"});
}

// A disk that fills up in the middle of the write leaves no part of the
// new file and the old ones whole.
TEST_F(Files, FullDiskLeavesNoPartOfTheNewFile) {
  StepTexts old_steps{};
  old_steps[1] = "old";
  WriteProgramFile(*m, "PROG", old_steps);
  const std::string old_bytes = ReadFile(fs::path(dir) / "PROG");

  // Set after the old file is written. Twenty empty lines alone take 40 bytes, so neither file
  // below fits into 30.
  m->Core().disk->bytes_left = 30;
  // The plus turns each lambda into a function pointer; two closures have different types and
  // could not share the list.
  for (auto write : {+[](platform::Machine& mm) { WriteProgramFile(mm, "PROG2", SampleProgram()); },
                     +[](platform::Machine& mm) { WriteHandOver(mm, HandOver{}); }}) {
    try {
      write(*m);
      ADD_FAILURE() << "written on a full disk";
    } catch (const platform::DosError& e) {
      EXPECT_EQ(e.code, platform::dos_error::kDiskFull);
    }
  }
  EXPECT_EQ(ReadFile(fs::path(dir) / "PROG"), old_bytes);
  std::vector<std::string> left;
  // The folder itself is read, so a temporary left behind would show here as well.
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"PROG"});
}

}  // namespace
