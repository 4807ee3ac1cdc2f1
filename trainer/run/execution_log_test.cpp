/*
 * Checks the execution log byte for byte, from the label file to the finished records. Open makes
 * a Logbook, a temporary directory with a headless machine and a fresh Trainer; a test sets the
 * Trainer's fields, calls StartLog, WriteLogRecord or the whole TrainerMain, then reads the log
 * back from the host directory. The machine's clock starts at a fixed time, so the times in a
 * record can be written out in the expected text. What carries over between records is in the
 * Trainer: LogSequence, LoggedSteps and the two program names.
 */
#include "trainer/run/execution_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"
#include "trainer/shell/trainer_main.h"

namespace {

namespace fs = std::filesystem;

// One test's world. Put, Read and Has go straight to the host directory, past the machine, so they
// still work when the machine's disk is set to be full.
struct Logbook {
  std::string dir;
  std::unique_ptr<platform::Machine> m;
  Trainer t;

  void Put(const std::string& name, const std::string& bytes) const {
    platform::testing::WriteFile(fs::path(dir) / name, bytes);
  }
  std::string Read(const std::string& name) const { return platform::testing::ReadFile(fs::path(dir) / name); }
  bool Has(const std::string& name) const { return fs::exists(fs::path(dir) / name); }
};

// The data directory is the current one; the clock starts at `clock`.
std::unique_ptr<Logbook> Open(const std::string& clock = "2026-03-15 10:00:00", const std::string& keys = "WAIT 60\n") {
  auto b = std::make_unique<Logbook>();
  b->dir = platform::testing::MakeTempDir();
  platform::testing::HeadlessOptions options;
  options.cwd = b->dir;
  options.clock = clock;
  options.keys = keys;
  b->m = platform::testing::MakeHeadlessMachine(options);
  return b;
}

TEST(LogLabel, CutPaddedAndMadeSafeForAFileName) {
  struct Case {
    std::string item, label;
  };
  // The limit counts bytes: two half-width katakana take 2 and are padded, while "AB" and one
  // double-byte character fill the 4 exactly. A dot is replaced at the front of the label. The
  // literal "A\x01" "B" is split because B would otherwise be read as a further hex digit.
  const Case cases[] = {
      {"AB", "AB__"},
      {"ABCDEF", "ABCD"},
      {"_", "____"},
      {"", "____"},
      {"A/B:", "A_B_"},
      {"*?<|", "____"},
      {".AB", "_AB_"},
      {"A\x01" "B", "A_B_"},
      {sjis::Sjis(u8"ｱｲ"), sjis::Sjis(u8"ｱｲ__")},
      {sjis::Sjis(u8"ABア"), sjis::Sjis(u8"ABア")},
      {sjis::Sjis(u8"ABCア"), "ABC_"},  // the lead byte alone is no character
      {"\x83\xED" "AB", "__AB"},          // a code with no character has no file name
  };
  for (const Case& c : cases) EXPECT_EQ(MakeLogLabel(c.item), c.label) << c.item;
  // The year is left out: characters 5-6 and 8-9 of the date give 03 and 15.
  EXPECT_EQ(MakeLogFileName("AB__", "2026-03-15"), "AB__0315.LOG");
}

TEST(StartLog, LabelFileGivesTheDaysLogAndItsHeader) {
  struct Case {
    std::string content, label;
  };
  // Below 2 bytes the content is not looked at and the item counts as "_", so even "A" gives
  // "____". From 2 bytes on an item is read: leading blanks and empty lines are passed over, and a
  // comma ends it, so "X,Y" gives X.
  const Case cases[] = {
      {"AB\r\n", "AB__"},
      {"  ABCDEF\r\n", "ABCD"},
      {"X,Y\r\n", "X___"},
      {"", "____"},    // 0 bytes
      {"\n", "____"},  // 1 byte
      {"A", "____"},   // 1 byte, even a letter
      {"\r\n  \r\nAB\r\n", "AB__"},
  };
  for (const Case& c : cases) {
    auto b = Open();
    b->Put("RIKORO.LBL", c.content);
    b->t.CommandLine = "-A";
    StartLog(b->t, *b->m);
    EXPECT_EQ(b->t.LogSwitch, "LOG=ON");
    EXPECT_EQ(b->t.LogLabel, c.label) << c.content;
    EXPECT_EQ(b->t.LogFileName, c.label + "0315.LOG");
    // LogSequence is still 0, which is what makes StartLog write a header. NumberText puts a blank
    // on both sides of the number, hence "< 0 " and one more blank before the date.
    EXPECT_EQ(b->Read(b->t.LogFileName), sjis::Sjis(u8"< 0  2026-03-15 10:00:00 ﾘｺﾛ君 V3.5H ｵﾌﾟｼｮﾝｽｲｯﾁ= -A >\r\n"));
  }
}

TEST(StartLog, LabelFileWithoutAnItemEndsTheTrainerWithTheMessage) {
  // "\r\n" is the shortest such file: its 2 bytes pass the length check, so the search for an item
  // starts and runs past the end. A lone "\n" would have given the label "____".
  for (const std::string content : {"    \r\n", " \r\n\r\n   ", "\r\n"}) {
    auto b = Open();
    b->Put("RIKORO.LBL", content);
    try {
      StartLog(b->t, *b->m);
      FAIL() << "no error for a label file of blanks";
    } catch (const platform::DosError& e) {
      // The past-the-end error is the one DosError that ReadLabelItem passes on; others count as
      // having no label file.
      EXPECT_EQ(e.code, 62);
    }
  }
  // At start-up, before the error trap is armed.
  auto b = Open("2026-03-15 10:00:00", "WAIT 10\nRET\nWAIT 10\n");
  b->Put("RIKORO.LBL", "  \r\n");
  try {
    TrainerMain(*b->m);
    FAIL() << "the trainer went on";
  } catch (const platform::EndProgramRequest& end) {
    EXPECT_EQ(end.status, 1);
  }
  const std::string message = sjis::Sjis(u8" RIKORO.LBL のなかみがありません。半角４文字以内で指定してください。");
  // The length is taken in Shift-JIS bytes, which equals the screen columns, as a double-byte
  // character fills two.
  EXPECT_EQ(b->m->TextAt(1, 1, static_cast<int>(message.size())), message);
}

TEST(ExecutionLog, AFreshStartLogsItsHeaderTheProgramAndTheQuit) {
  // The script lets the trainer start, presses STOP, and answers the quit question with RET 2
  // seconds later.
  auto b = Open("2026-03-15 10:00:00", "WAIT 20\nSTOP\nWAIT 2\nRET\nWAIT 20\n");
  b->Put("RIKORO.LBL", "AB\r\n");
  EXPECT_THROW(TrainerMain(*b->m), platform::EndProgramRequest);
  // Converted to UTF-8 so that the lines can be compared with plain literals; the fixed offsets
  // used below cover ASCII text alone.
  const std::string log = sjis::Utf8(b->Read("AB__0315.LOG"));
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = log.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(log.substr(at, end - at));
    at = end + 2;
  }
  // One header line; 18 lines for the start record, which are its first line, 16 steps and the
  // closing " >"; 2 lines for the quit record, which has no changed steps to list.
  ASSERT_EQ(lines.size(), 1u + 18u + 2u);
  EXPECT_EQ(lines[0].substr(0, 15), "< 0  2026-03-15");
  // Offset 24 is just past the time: 5 characters of number, 10 of date, a blank and 8 of time.
  EXPECT_EQ(lines[0].substr(24), " ﾘｺﾛ君 V3.5H ｵﾌﾟｼｮﾝｽｲｯﾁ=  >");
  EXPECT_EQ(lines[1].substr(0, 9), "< 1  IN-1");
  EXPECT_NE(lines[1].find(" ﾘｺﾛ君ｽﾀｰﾄ "), std::string::npos);
  EXPECT_EQ(lines[2], " | 1 :出力  1　ON ");
  EXPECT_EQ(lines[17], " | 16 :出力　8　OFF ");
  EXPECT_EQ(lines[18], " >");
  EXPECT_EQ(lines[19].substr(0, 5), "< 2  ");
  EXPECT_NE(lines[19].find(" ﾘｺﾛ君終了 "), std::string::npos);
  EXPECT_EQ(lines[20], " >");
}

TEST(WriteLogRecord, RunRecordByteForByte) {
  auto b = Open("2026-03-15 10:24:02");
  Trainer& t = b->t;
  t.LogSwitch = "LOG=ON";
  t.LogFileName = "AB__0315.LOG";
  t.LogSequence = 4;
  t.CommandStartTime = "10:23:40";
  t.LastCommand = sjis::Sjis(u8"＠実行");
  t.ProgramName = t.NameAtFileCommand = "ABC";
  // Step 1 is the same in both arrays and stays out of the record; step 3 differs from its empty
  // logged text and is listed. The two equal names keep "ABC" out as well.
  t.Steps[1] = t.LoggedSteps[1] = sjis::Sjis(u8"出力  1　ON");
  t.Steps[3] = sjis::Sjis(u8"出力  2　ON");
  WriteLogRecord(t, *b->m);
  EXPECT_EQ(b->Read("AB__0315.LOG"), sjis::Sjis(u8"< 5  IN-10:23:40 OUT-10:24:02 ＠実行 \r\n | 3 :出力  2　ON \r\n >\r\n"));
  EXPECT_EQ(t.LogSequence, 5);
  EXPECT_EQ(t.LastCommand, "");
  EXPECT_EQ(t.LoggedSteps[3], t.Steps[3]);
  // The padding to 8 columns is done on copies, so the name that is used for files has gained no
  // blanks.
  EXPECT_EQ(t.ProgramName, "ABC");
}

TEST(WriteLogRecord, FirstRecordListsTheProgramLaterOnesTheChanges) {
  auto b = Open();
  Trainer& t = b->t;
  b->Put("RIKORO.LBL", "AB\r\n");
  t.Steps[1] = "A1";
  t.Steps[2] = "A2";
  t.Steps[5] = "A5";
  StartLog(t, *b->m);
  t.CommandStartTime = "10:00:00";
  t.LastCommand = "START";
  WriteLogRecord(t, *b->m);
  t.CommandStartTime = "10:00:00";
  t.LastCommand = "EDIT";
  // A step that was emptied is a change too and is logged with nothing after its colon.
  t.Steps[2] = "";
  t.Steps[6] = "A6";
  WriteLogRecord(t, *b->m);
  t.CommandStartTime = "10:00:00";
  // Nothing has changed since the second record, so the third has just its opening and closing
  // lines.
  t.LastCommand = "EDIT";
  WriteLogRecord(t, *b->m);
  const std::string log = b->Read("AB__0315.LOG");
  // The header's line is cut off here; it has its own test.
  EXPECT_EQ(log.substr(log.find("\r\n") + 2),
            "< 1  IN-10:00:00 OUT-10:00:00 START \r\n | 1 :A1 \r\n | 2 :A2 \r\n | 5 :A5 \r\n >\r\n"
            "< 2  IN-10:00:00 OUT-10:00:00 EDIT \r\n | 2 : \r\n | 6 :A6 \r\n >\r\n"
            "< 3  IN-10:00:00 OUT-10:00:00 EDIT \r\n >\r\n");
}

TEST(WriteLogRecord, LoadedNameStandsInEveryRecordUntilAFileCommandStartsWithIt) {
  auto b = Open();
  Trainer& t = b->t;
  t.LogSwitch = "LOG=ON";
  t.LogFileName = "AB__0315.LOG";
  // The start time is set to the clock's own time, so IN and OUT agree in these records.
  auto record = [&](const std::string& command) {
    t.CommandStartTime = "10:00:00";
    t.LastCommand = command;
    WriteLogRecord(t, *b->m);
  };
  t.NameAtFileCommand = t.ProgramName;  // the load starts
  t.ProgramName = "ABC";
  record("LOAD");
  record("EDIT");
  t.NameAtFileCommand = t.ProgramName;  // the save starts
  record("SAVE");
  // The name is written while ProgramName and NameAtFileCommand differ, filled up to 8 columns.
  // The save makes them equal before its record, so that record has no name.
  EXPECT_EQ(b->Read("AB__0315.LOG"),
            "< 1  IN-10:00:00 OUT-10:00:00 LOAD ABC     \r\n >\r\n"
            "< 2  IN-10:00:00 OUT-10:00:00 EDIT ABC     \r\n >\r\n"
            "< 3  IN-10:00:00 OUT-10:00:00 SAVE \r\n >\r\n");
}

TEST(WriteLogRecord, SimulatorRecordHasNoStepLines) {
  auto b = Open();
  Trainer& t = b->t;
  t.LogSwitch = "LOG=ON";
  t.LogFileName = "AB__0315.LOG";
  // Step 1 differs from its logged text and would be listed under another command; the simulator
  // mark in LastCommand is what suppresses it.
  t.Steps[1] = "A1";
  t.CommandStartTime = "09:59:00";
  t.LastCommand = sjis::Sjis(u8"＠ｼﾐｭﾚ PLANT1");
  WriteLogRecord(t, *b->m);
  EXPECT_EQ(b->Read("AB__0315.LOG"), "< 1  IN-09:59:00 OUT-10:00:00 " + sjis::Sjis(u8"＠ｼﾐｭﾚ PLANT1") + " \r\n >\r\n");
}

TEST(WriteLogRecord, WithoutLabelNothingIsWrittenButRecordsAreCounted) {
  auto b = Open();
  Trainer& t = b->t;
  StartLog(t, *b->m);
  EXPECT_EQ(t.LogSwitch, "LOG=OFF");
  EXPECT_EQ(t.LogLabel, "");
  for (int i = 0; i < 3; ++i) {
    t.LastCommand = "EDIT";
    WriteLogRecord(t, *b->m);
    EXPECT_EQ(t.LastCommand, "");
  }
  EXPECT_EQ(t.LogSequence, 3);
  // With logging off, neither a log nor a header may appear in the directory, though the count
  // went up to 3.
  EXPECT_TRUE(fs::is_empty(b->dir));

  // The label file appears while a simulator runs: the numbers go on, no header.
  b->Put("RIKORO.LBL", "AB\r\n");
  // A new Trainer given the old switch and count, as after a simulator. The count of 3 stops
  // StartLog from writing a header, and the label file turns logging on, so the next record is
  // number 4.
  Trainer back;
  back.LogSwitch = t.LogSwitch;
  back.LogSequence = t.LogSequence;
  back.CommandStartTime = "10:00:00";
  back.LastCommand = "SIM";
  StartLog(back, *b->m);
  WriteLogRecord(back, *b->m);
  EXPECT_EQ(b->Read("AB__0315.LOG"), "< 4  IN-10:00:00 OUT-10:00:03 SIM \r\n >\r\n");  // after the 3-second pause
}

// A record that cannot be written is dropped whole and the pupil works on;
// the next record tries again and lists every step changed since the last
// one that was written.
TEST(WriteLogRecord, ALogThatCannotBeWrittenDropsWholeRecordsAndTriesAgain) {
  const std::string header = "<yesterday>\r\n";
  // block makes the log unwritable; clear removes the obstacle and leaves a log holding just the
  // header, so all cases can expect the same final text.
  struct Obstacle {
    const char* what;
    std::function<void(Logbook&)> block, clear;
  };
  // The link's target does not exist, so a write that followed the link would create it and be
  // noticed.
  const fs::path outside = fs::path(platform::testing::MakeTempDir()) / "OUTSIDE";
  // The full disk has 20 bytes left, fewer than a record needs but enough for part of one, so a
  // partial write would show up after the header.
  const Obstacle obstacles[] = {
      {"a directory", [](Logbook& b) { fs::create_directory(fs::path(b.dir) / "AB__0315.LOG"); },
       [&](Logbook& b) { fs::remove(fs::path(b.dir) / "AB__0315.LOG"); b.Put("AB__0315.LOG", header); }},
      {"a link", [&](Logbook& b) { b.Put("OUTSIDE", ""); fs::create_symlink(outside, fs::path(b.dir) / "AB__0315.LOG"); },
       [&](Logbook& b) { fs::remove(fs::path(b.dir) / "AB__0315.LOG"); b.Put("AB__0315.LOG", header); }},
      {"a full disk", [&](Logbook& b) { b.Put("AB__0315.LOG", header); b.m->Core().disk->bytes_left = 20; },
       [](Logbook& b) { b.m->Core().disk->bytes_left.reset(); }},
  };
  for (const Obstacle& o : obstacles) {
    SCOPED_TRACE(o.what);
    auto b = Open();
    Trainer& t = b->t;
    t.LogSwitch = "LOG=ON";
    t.LogFileName = "AB__0315.LOG";
    o.block(*b);
    t.Steps[1] = "A1";
    // Both records fail, yet they use up numbers 1 and 2 and clear LastCommand. Step 1 stays
    // unlogged.
    for (const char* command : {"ONE", "TWO"}) {
      t.CommandStartTime = "10:00:00";
      t.LastCommand = command;
      WriteLogRecord(t, *b->m);
      EXPECT_EQ(t.LastCommand, "");
    }
    EXPECT_FALSE(fs::exists(outside));
    // False for the directory and for the link without a target; on the full disk the old content
    // must be untouched.
    if (fs::is_regular_file(fs::path(b->dir) / "AB__0315.LOG")) {
      EXPECT_EQ(b->Read("AB__0315.LOG"), header);
    }
    o.clear(*b);
    t.Steps[2] = "A2";
    t.CommandStartTime = "10:00:00";
    t.LastCommand = "THREE";
    WriteLogRecord(t, *b->m);
    EXPECT_EQ(t.LogSequence, 3);
    // LoggedSteps was not updated by the failures, so step 1 is listed here together with step 2.
    EXPECT_EQ(b->Read("AB__0315.LOG"), header + "< 3  IN-10:00:00 OUT-10:00:00 THREE \r\n | 1 :A1 \r\n | 2 :A2 \r\n >\r\n");
  }
}

TEST(WriteLogRecord, StopAndHelpKeepTheirStateAroundARecord) {
  // Both states are tried because the guard must put back what it found: arming the traps
  // regardless would pass with true and fail with false.
  for (bool armed : {false, true}) {
    auto b = Open();
    b->t.LogSwitch = "LOG=ON";
    b->t.LogFileName = "AB__0315.LOG";
    b->m->ArmTrap(platform::trap::kStop, armed);
    b->m->ArmTrap(platform::trap::kHelp, armed);
    WriteLogRecord(b->t, *b->m);
    EXPECT_EQ(b->m->TrapArmed(platform::trap::kStop), armed);
    EXPECT_EQ(b->m->TrapArmed(platform::trap::kHelp), armed);
    // Shows that the record was really written, and so that the traps went through the guard; with
    // logging off it is not entered.
    EXPECT_TRUE(b->Has("AB__0315.LOG"));
  }
}

}  // namespace
