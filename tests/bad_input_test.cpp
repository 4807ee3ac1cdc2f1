// Bad input from outside, end to end: a broken menu file, broken hand-over
// files, garbage programs, names with paths, a missing, read-only or
// vanishing data directory, odd label files, a read-only log and a disk that
// fills, links and special files in its place, two pupils saving one name.
// Every run must end on the trainer's main screen or the system's own
// message, and every saved file must keep its bytes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/machine/backend.h"
#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"
#include "trainer/storage/name_keyboard.h"
#include "trainer/storage/storage_test_fixture.h"
#include "tests/kit_run.h"

namespace {

namespace fs = std::filesystem;

using platform::testing::ReadFile;
using platform::testing::WriteFile;

std::string S(const char8_t* utf8) { return sjis::Sjis(utf8); }

std::string Lines(const std::vector<std::string>& lines, std::size_t count = std::string::npos) {
  std::string out;
  for (std::size_t i = 0; i < lines.size() && i < count; ++i) out += lines[i] + "\r\n";
  return out;
}

// Bytes that are no text: every value but the line ends, DOS's end-of-file
// mark 1Ah (which would cut the file short) and "?" (which on a command line
// asks for the option help).
std::string Garbage(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string out;
  while (out.size() < n) {
    const char c = static_cast<char>(gen() & 0xFF);
    if (c != '\r' && c != '\n' && c != '\x1A' && c != '?') out += c;
  }
  return out;
}

// A saved program that turns output 8 on: if it ever runs, the trace shows it.
std::string OutputEightProgram() {
  std::vector<std::string> lines(20);
  lines[0] = S(u8"出力  8　ON");
  lines[1] = S(u8"時間　 1秒待つ");
  return Lines(lines);
}

// The main screen: the program heading on row 1, the listing from row 3,
// the function-key row of either page on row 25.
bool IsMainScreen(const std::vector<std::string>& rows) {
  if (rows.size() < 25) return false;
  const bool keys = rows[24].rfind("出力    時間", 0) == 0 || rows[24].find("マイ") != std::string::npos;
  return rows[0].find("ﾌﾟﾛｸﾞﾗﾑ") != std::string::npos && rows[2].find(" 1 :") != std::string::npos && keys;
}

const std::string kLabelMessage = " RIKORO.LBL のなかみがありません。半角４文字以内で指定してください。";
const std::string kMenuMessage = " RIKORO.DAT のなかみが途中で終わっています。入れなおしてください。";
const std::string kDiskBox = "フロッピーディスクが入っていません！";

struct Options {
  std::string args;
  std::map<std::string, std::string> env;  // more settings
  bool unprivileged = false;               // as the user nobody, so that file modes hold
};
Options WithArgs(std::string args) {
  Options o;
  o.args = std::move(args);
  return o;
}
Options WithEnv(std::map<std::string, std::string> env, bool unprivileged = false) {
  Options o;
  o.env = std::move(env);
  o.unprivileged = unprivileged;
  return o;
}

// The kit's real executable, for the runs that need a process of their own
// (another user, two at once): the shell command of one run in `work` on
// the kit's menu file in `kit`, outside settings cleared, the clock fixed.
struct Executable {
  fs::path work, kit, keys, snap, log;
  fs::path trace = {};  // empty: no trace
  std::map<std::string, std::string> env = {};
  std::string exe = RIKORO_EXE;
  std::string prefix = {};  // what starts it, such as setpriv
  std::string args = {};

  std::string Command() const {
    std::string command = "cd '" + work.string() + "' && env -u rkdata -u RKDATA RIKORO_DATA='" + kit.string() + "'";
    for (const auto& [name, value] : env) command += " " + name + "='" + value + "'";
    command += " RIKORO_VIDEO=headless RIKORO_KEYS='" + keys.string() + "' RIKORO_SNAP='" + snap.string() + "'";
    if (!trace.empty()) command += " RIKORO_TRACE='" + trace.string() + "'";
    return command + " RIKORO_CLOCK='2026-03-15 10:00:00' timeout -k 5 120 " + prefix + "'" + exe + "' " + args + " >'" + log.string() +
           "' 2>&1";
  }
};

// The exit status of a command run by std::system, -1 if it did not exit.
int ExitStatus(const std::string& command) {
  const int w = std::system(command.c_str());
  return WIFEXITED(w) ? WEXITSTATUS(w) : -1;
}

// A pupil's desk: `work` is the trainer's current directory; the desk holds
// nothing else, so that anything written outside `work` shows.
struct Desk {
  fs::path dir = platform::testing::MakeTempDir();
  fs::path work = dir / "work";
  int status = -1;

  Desk() {
    fs::create_directories(work);
    fs::create_directories(dir / "kit");
    fs::copy_file(RIKORO_DAT_BUILT, dir / "kit" / "RIKORO.DAT");
  }

  // Every file of the desk but the kit's menu file and the run's own (key
  // script, output, snapshots, trace), by path, with its size and a hash of
  // its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      const std::string rel = fs::relative(e.path(), dir).string();
      if (!e.is_regular_file() || rel.rfind("work/snap/", 0) == 0 || rel.rfind("kit/", 0) == 0 ||
          rel == "work/keys.txt" || rel == "work/trace.txt" || rel == "run.log" || rel == "rikoro") {
        continue;
      }
      const std::string bytes = ReadFile(e.path());
      files[rel] = std::to_string(bytes.size()) + " bytes #" + std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
  }

  // Runs the kit with a key script of raw lines; snapshots go to work/snap.
  // In-process unless it must run as another user.
  void Run(const std::vector<std::string>& script, const Options& o = {}, const std::string& program = "RIKORO") {
    std::string text;
    for (const auto& line : script) text += line + "\n";
    if (!o.unprivileged) {
      kit_test::KitRun kit;
      kit.dir = work;
      kit.env = o.env;
      kit.env.emplace("RIKORO_DATA", (dir / "kit").string());
      kit.printer_file_default = true;  // as the kit's executable has it
      status = kit.Run(text, o.args, program);
      return;
    }
    WriteFile(work / "keys.txt", text);
    // The build tree may be out of the user's reach: a copy of the program on the desk.
    fs::copy_file(RIKORO_EXE, dir / "rikoro", fs::copy_options::overwrite_existing);
    fs::permissions(dir, fs::perms::all);
    Executable e{work, dir / "kit", work / "keys.txt", work / "snap", dir / "run.log", work / "trace.txt", o.env};
    e.exe = (dir / "rikoro").string();
    e.prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    e.args = o.args;
    status = ExitStatus(e.Command());
  }

  // The usual pupil: start-up's title and pauses, then each key a second
  // after the one before, then the snapshot "screen". With a data directory
  // set, start-up first waits for a key.
  void Pupil(const std::vector<std::string>& keys, const Options& o = {}, bool data_prompt = false) {
    std::vector<std::string> script;
    if (data_prompt) script = {"WAIT 1", "RET"};
    script.push_back("WAIT 15");
    for (const auto& k : keys) {
      script.push_back(k);
      script.push_back("WAIT 1");
    }
    script.push_back("SNAP screen");
    Run(script, o);
  }

  std::vector<std::string> Screen(const std::string& snap = "screen") const {
    return platform::testing::SnapRows(work / "snap", snap);
  }
  std::string Trace() const { return ReadFile(work / "trace.txt"); }
  // What the run said: the real executable's output, or the trace.
  std::string Log() const { return fs::exists(dir / "run.log") ? ReadFile(dir / "run.log") : Trace(); }
};

// What a run must show: it ended cleanly, on the main screen or with the
// given message on row 1 of its last screen, and no saved file changed.
void ExpectMainScreen(const Desk& d, const std::map<std::string, std::string>& before, const std::string& snap = "screen") {
  EXPECT_EQ(d.status, 0) << d.Log();
  EXPECT_TRUE(IsMainScreen(d.Screen(snap))) << (d.Screen(snap).empty() ? "no snapshot" : d.Screen(snap)[0]) << "\n" << d.Log();
  EXPECT_EQ(d.Files(), before);
}

void ExpectEndMessage(const Desk& d, const std::map<std::string, std::string>& before, const std::string& message) {
  const auto rows = d.Screen("last");
  ASSERT_FALSE(rows.empty()) << d.Log();
  EXPECT_EQ(rows[0].rfind(message, 0), 0u) << rows[0];
  EXPECT_EQ(d.Files(), before);
}

// The kit's menu file without one section (its tag line up to its "/").
std::string KitWithout(const std::string& tag) {
  const std::string kit = ReadFile(RIKORO_DAT_BUILT);
  const std::size_t start = kit.find("\r\n" + tag + "\r\n");
  if (start == std::string::npos) return kit;
  const std::size_t end = kit.find("\r\n/\r\n", start + 2);
  return kit.substr(0, start + 2) + kit.substr(end + 5);
}

// ---- the menu and help file -------------------------------------------

TEST(BadInput, MissingMenuFileLeavesEveryMenuOnTheMainScreen) {
  Desk d;
  const std::map<std::string, std::string> none = {{"RIKORO_DATA", (d.dir / "none").string()}};
  WriteFile(d.work / "KEEP", OutputEightProgram());
  const auto before = d.Files();
  d.Pupil({"F1", "F2", "F3", "F4", "F5", "F8", "S-F6", "S-F7", "S-F9", "HELP", "HELP", "F1"}, WithEnv(none));
  ExpectMainScreen(d, before);
  // The default program, untouched from its first step to its last.
  EXPECT_NE(d.Screen()[2].find("1 :出力  1　ON"), std::string::npos);
  EXPECT_NE(d.Screen()[17].find("16:出力　8　OFF"), std::string::npos) << d.Screen()[17];
}

// A file without the section a screen needs ends the trainer with the
// message of the file's end (error 62), naming the menu file.
TEST(BadInput, MenuFileEmptyOrLackingEachSectionInTurn) {
  struct Row {
    std::string tag;
    std::vector<std::string> keys;
    std::string args;
  };
  const std::vector<Row> rows = {
      {"", {"F1"}, ""},  // an empty file
      {"", {"HELP"}, ""},
      {"F01", {"F1"}, ""},
      {"F02", {"F2"}, ""},
      {"F03", {"F3"}, ""},
      {"F04", {"F4"}, ""},
      {"F05A", {"F5"}, "-A"},
      {"F05B", {"F5"}, ""},
      {"F08", {"F8"}, ""},
      {"F16", {"S-F6"}, ""},
      {"F17", {"S-F7"}, ""},
      {"F19", {"S-F9"}, ""},
      {"<f0>", {"HELP"}, ""},
      {"<f1>", {"F1", "HELP"}, ""},
      {"<f2>", {"F2", "HELP"}, ""},
      {"<f3>", {"F3", "HELP"}, ""},
      {"<f4>", {"F4", "HELP"}, ""},
      {"<f5b>", {"F5", "HELP"}, ""},
      {"<f5a>", {"F5", "HELP"}, "-A"},
      {"<f11>", {"S-F1", "HELP"}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tag.empty() ? "empty file, " + row.keys[0] : row.tag);
    Desk d;
    WriteFile(d.work / "RIKORO.DAT", row.tag.empty() ? "" : KitWithout(row.tag));
    if (!row.tag.empty()) {
      ASSERT_NE(ReadFile(d.work / "RIKORO.DAT"), ReadFile(RIKORO_DAT_BUILT));
    }
    WriteFile(d.work / "KEEP", OutputEightProgram());
    const auto before = d.Files();
    d.Pupil(row.keys, WithArgs(row.args));
    ExpectEndMessage(d, before, kMenuMessage);
  }
}

// ---- the hand-over file -------------------------------------------------

std::vector<std::string> HandOverLines() {
  std::vector<std::string> lines(20);
  lines[0] = S(u8"出力  3　ON");
  lines[1] = S(u8"時間　 2秒待つ");
  lines.insert(lines.end(), {"HANDED", "LOG=OFF", S(u8"＠ｼﾐｭﾚ"), "10:00:00", " 3 ", " 650 ", ""});
  return lines;
}

TEST(BadInput, HandOverTruncatedAtEveryLineCountStartsAfresh) {
  const std::vector<std::string> lines = HandOverLines();
  ASSERT_EQ(lines.size(), 27u);
  for (std::size_t n = 0; n <= 27; ++n) {
    SCOPED_TRACE("lines: " + std::to_string(n));
    Desk d;
    WriteFile(d.work / "KEEP", OutputEightProgram());
    const auto before = d.Files();
    WriteFile(d.work / "RIKORO$$", Lines(lines, n));
    d.Run({"WAIT 15", "SNAP screen"});
    auto after = before;
    EXPECT_FALSE(fs::exists(d.work / "RIKORO$$"));  // taken, or deleted as broken
    ExpectMainScreen(d, after);
    EXPECT_NE(d.Screen()[2].find(n == 27 ? "1 :出力  3　ON" : "1 :出力  1　ON"), std::string::npos);
  }
}

// A simulator given a short file says so, and a key takes the pupil back
// to the trainer, which starts afresh.
TEST(BadInput, SimulatorGivenAShortHandOverGoesBackToTheTrainer) {
  const std::vector<std::string> lines = HandOverLines();
  for (const std::size_t n : {0u, 13u, 26u}) {
    SCOPED_TRACE("lines: " + std::to_string(n));
    Desk d;
    WriteFile(d.work / "KEEP", OutputEightProgram());
    const auto before = d.Files();
    WriteFile(d.work / "RIKORO$$", Lines(lines, n));
    d.Run({"WAIT 3", "SNAP box", "RET", "WAIT 15", "SNAP screen"}, {}, "PLANT1");
    const auto box = d.Screen("box");
    ASSERT_GE(box.size(), 14u);
    EXPECT_NE(box[13].find("RIKORO$$ からプログラムを読めません。"), std::string::npos) << box[13];
    EXPECT_FALSE(fs::exists(d.work / "RIKORO$$"));
    ExpectMainScreen(d, before);
  }
}

// Invalid Shift-JIS in lines of 5 000 bytes: the trainer takes the file
// (its long name and steps wrap over the screen), runs the program, hands it
// to a simulator and back, and a loaded program gives the clean main screen.
TEST(BadInput, HandOverOfInvalidShiftJisAndLongLines) {
  Desk d;
  WriteFile(d.work / "KEEP", OutputEightProgram());
  const auto before = d.Files();
  std::vector<std::string> lines;
  for (unsigned i = 0; i < 27; ++i) lines.push_back(Garbage(5000, i + 1));
  WriteFile(d.work / "RIKORO$$", Lines(lines));
  // The second RET is for any message box of the simulator.
  d.Run({"WAIT 5", "SNAP taken", "F7", "WAIT 5", "ESC", "WAIT 3", "S-F9", "WAIT 1", "RET", "WAIT 10", "RET", "WAIT 20",
         "F9", "WAIT 1", "RET", "WAIT 2", "SNAP screen"});
  const auto taken = d.Screen("taken");
  ASSERT_EQ(taken.size(), 25u);
  EXPECT_EQ(taken[24].rfind("出力    時間", 0), 0u) << taken[24];
  EXPECT_NE(d.Trace().find("start PLANT1"), std::string::npos);
  EXPECT_NE(d.Trace().find("start RIKORO", d.Trace().find("start PLANT1")), std::string::npos);
  EXPECT_FALSE(fs::exists(d.work / "RIKORO$$"));
  ExpectMainScreen(d, before);
  EXPECT_NE(d.Screen()[2].find("1 :出力  8　ON"), std::string::npos);  // KEEP loaded
}

// ---- saved programs -------------------------------------------------------

TEST(BadInput, SavedProgramOfBinaryGarbageLoadsRunsAndIsCalled) {
  Desk d;
  std::string junk = Garbage(4096, 7);
  for (std::size_t i = 0; i < junk.size(); i += 97) junk[i] = i % 2 ? '\r' : '\n';  // lines, and CRs alone
  junk[5] = '\0';
  junk[3000] = '\x1A';  // the rest is past the file's end
  WriteFile(d.work / "JUNK", junk);
  WriteFile(d.work / "GOOD", OutputEightProgram());
  const auto before = d.Files();
  // Load JUNK (the second name), run it, then call it as a my command of step 1.
  d.Pupil({"F9", "RIGHT", "RET", "F7", "ESC", "F6", "RET", "S-F1", "RIGHT", "RET", "F7", "ESC"});
  ExpectMainScreen(d, before);
}

// A my-command step naming a path is refused: the file is not read, the
// run ends with the reason.
TEST(BadInput, MyCommandStepNamingAPathIsRefused) {
  for (const std::string name : {"..\\X", "/etc/passwd", "A\\B"}) {
    SCOPED_TRACE(name);
    Desk d;
    WriteFile(d.dir / "X", OutputEightProgram());
    WriteFile(d.work / "A" / "B", OutputEightProgram());
    WriteFile(d.work / "CALLER", Lines({S(u8"マイ命令  ") + name}));
    const auto before = d.Files();
    d.Pupil({"F9", "RET", "F7", "WAIT 5", "SNAP refused", "ESC"});
    const auto refused = d.Screen("refused");
    bool shown = false;
    for (const auto& row : refused) shown = shown || row.find("マイ命令の名前が正しくありません！") != std::string::npos;
    EXPECT_TRUE(shown);
    EXPECT_EQ(d.Trace().find("out 40 80"), std::string::npos) << "the named file ran";
    ExpectMainScreen(d, before);
  }
}

// ---- links and special files ------------------------------------------------

// Each file the kit writes or reads in the data or current directory,
// replaced in turn by a link to a file outside, a dangling link, a FIFO, a
// link to /dev/zero and a hard link to a file outside. Nothing outside changes and nothing is created, no
// run hangs (a run that does is stopped by the test's time limit and fails), and each
// ends on the main screen or the system's own message.
TEST(BadInput, LinksAndSpecialFilesInEveryPlaceTheKitReadsOrWrites) {
  struct Place {
    const char* what;
    std::string name;  // in work/
    std::vector<std::string> script;
    std::string program = "RIKORO";
  };
  const std::vector<std::string> tail = {"WAIT 5", "RET", "WAIT 5", "ESC", "WAIT 20", "RET", "WAIT 15", "SNAP screen"};
  auto with_tail = [&](std::vector<std::string> keys) {
    keys.insert(keys.end(), tail.begin(), tail.end());
    return keys;
  };
  const std::vector<Place> places = {
      // The old probe's name: the listing must not touch it.
      {"the probe", S(u8"ﾀﾞﾐｰ.DAT"), with_tail({"WAIT 15", "F9", "WAIT 1", "ESC", "WAIT 1", "F10", "WAIT 1", "ESC"})},
      {"the log", "ABCD0315.LOG", with_tail({"WAIT 15", "F6", "WAIT 1", "RET", "WAIT 1", "F1", "WAIT 1", "RET"})},
      {"RIKORO.DAT", "RIKORO.DAT", with_tail({"WAIT 15", "F1", "WAIT 1", "RET", "WAIT 1", "HELP", "WAIT 1", "RET"})},
      {"a my-command program", "SUB", with_tail({"WAIT 15", "F9", "WAIT 1", "RET", "WAIT 1", "F7", "WAIT 5", "ESC"})},
      // Without RIKORO_PRINTER the printer appends to this file of the kit's own.
      {"the printer file", "RIKORO.PRN", with_tail({"WAIT 15", "S-F8", "WAIT 2", "RET", "WAIT 5"})},
      // A simulator reads it first; the trainer then writes it for a launch.
      {"the hand-over file", "RIKORO$$", with_tail({"WAIT 3", "RET", "WAIT 15", "S-F9", "WAIT 1", "RET"}), "PLANT1"},
  };
  struct Kind {
    const char* what;
    std::function<void(const Desk&, const fs::path&)> make;
  };
  const std::vector<Kind> kinds = {
      {"a link to a file outside", [](const Desk& d, const fs::path& p) { fs::create_symlink(d.dir / "outside", p); }},
      {"a dangling link", [](const Desk& d, const fs::path& p) { fs::create_symlink(d.dir / "created", p); }},
      {"a FIFO", [](const Desk&, const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); }},
      {"a link to /dev/zero", [](const Desk&, const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      // A second name of a file outside: O_NOFOLLOW does not see it.
      {"a hard link to a file outside", [](const Desk& d, const fs::path& p) { fs::create_hard_link(d.dir / "outside", p); }},
  };
  for (const Place& place : places) {
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(std::string(place.what) + ", " + kind.what);
      Desk d;
      WriteFile(d.dir / "outside", OutputEightProgram());
      WriteFile(d.work / "RIKORO.LBL", "ABCD\r\n");
      WriteFile(d.work / "CALLER", Lines({S(u8"マイ命令  SUB")}));
      const fs::path path = d.work / sjis::Utf8(place.name);
      kind.make(d, path);
      const auto before = d.Files();
      d.Run(place.script, {}, place.program);
      const bool menu_ends = place.name == "RIKORO.DAT" && std::string(kind.what).find("to a file outside") != std::string::npos;
      EXPECT_EQ(d.status, menu_ends ? 1 : 0) << d.Log();  // the message's end: status 1
      EXPECT_FALSE(fs::exists(d.dir / "created"));
      auto after = d.Files();
      after.erase("work/ABCD0315.LOG");  // the log, where it is a file of the kit's own
      auto expected = before;
      expected.erase("work/ABCD0315.LOG");
      const bool second_name = std::string(kind.what).rfind("a hard link", 0) == 0;  // stays, as it was
      if (place.name == "RIKORO$$" || (!fs::is_symlink(path) && !second_name)) expected.erase("work/" + sjis::Utf8(place.name));
      after.erase("work/RIKORO$$");  // a broken hand-over link is deleted (the link, not its file)
      EXPECT_EQ(after, expected);
      EXPECT_EQ(ReadFile(d.dir / "outside"), OutputEightProgram());
      // The menu file as a link to a file that holds no menu: its early end
      // is the system's message; everything else ends on the main screen.
      const auto rows = d.Screen("last");
      ASSERT_FALSE(rows.empty()) << d.Log();
      if (menu_ends) {
        EXPECT_EQ(rows[0].rfind(kMenuMessage, 0), 0u) << rows[0];
      } else {
        EXPECT_TRUE(IsMainScreen(rows)) << rows[0] << "\n" << d.Log();
      }
    }
  }
}

// ---- the data directory ---------------------------------------------------

TEST(BadInput, MissingDataDirectoryShowsTheDiskBox) {
  Desk d;
  WriteFile(d.work / "KEEP", OutputEightProgram());
  const auto before = d.Files();
  d.Pupil({"F9", "SNAP load", "RET", "F10", "SNAP save", "RET", "S-F10", "RET", "S-F1", "RET"}, WithEnv({{"rkdata", "NOPE\\"}}),
          true);
  for (const char* snap : {"load", "save"}) {
    const auto rows = d.Screen(snap);
    ASSERT_GE(rows.size(), 14u) << snap;
    EXPECT_NE(rows[13].find(kDiskBox), std::string::npos) << snap << ": " << rows[13];
  }
  ExpectMainScreen(d, before);
  EXPECT_FALSE(fs::exists(d.work / "NOPE"));
}

// Root ignores file modes, so these runs drop to the user nobody: the data
// directory and its programs are then truly read-only. Listing the directory
// first proves it writable, so save, delete, load and my command all go
// back to the main screen at once (error 70, handled without a message).
TEST(BadInput, ReadOnlyDataDirectoryKeepsEveryFile) {
  Desk d;
  WriteFile(d.work / "DATA" / "KEEP", OutputEightProgram());
  fs::permissions(d.work, fs::perms::all);
  fs::permissions(d.work / "DATA" / "KEEP", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(d.work / "DATA", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const auto before = d.Files();
  std::vector<std::string> keys = {"F10"};
  for (const auto& k : PressNameKeys({1, kOkKey})) keys.push_back(k);
  for (const char* k : {"S-F10", "RET", "RET", "F9", "RET", "S-F1", "RET"}) keys.push_back(k);
  d.Pupil(keys, WithEnv({{"rkdata", "DATA\\"}}, true), true);
  ExpectMainScreen(d, before);
  EXPECT_NE(d.Screen()[2].find("1 :出力  1　ON"), std::string::npos);  // the program table as it was
}

// ---- the label file and the log --------------------------------------------

TEST(BadInput, LabelFilesOfBlanksOneBytePathsLogInsideTheDataDirectory) {
  struct Row {
    std::string label;
    std::string log;  // the log file written, "" when the trainer ends with the message
  };
  const std::vector<Row> rows = {
      // Blank lines only: no label, the file's end. Shorter than 2 bytes: the label "_".
      {"    \r\n  \r\n", ""}, {" ", "____0315.LOG"}, {"A", "____0315.LOG"}, {"\n", "____0315.LOG"},
      {"..\\X\r\n", "_._X0315.LOG"}, {"/etc/passwd\r\n", "_etc0315.LOG"}, {"A\\B\r\n", "A_B_0315.LOG"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("label \"" + row.label + "\"");
    Desk d;
    WriteFile(d.work / "KEEP", OutputEightProgram());
    WriteFile(d.work / "RIKORO.LBL", row.label);
    auto before = d.Files();
    d.Pupil({"F1", "RET"});
    if (row.log.empty()) {
      ExpectEndMessage(d, before, kLabelMessage);
      continue;
    }
    ASSERT_TRUE(fs::exists(d.work / row.log)) << d.Log();
    before["work/" + row.log] = d.Files()["work/" + row.log];
    ExpectMainScreen(d, before);  // and nothing written anywhere else
  }
}

TEST(BadInput, ReadOnlyLogFileIsLeftAloneAndThePupilWorksOn) {
  Desk d;
  WriteFile(d.work / "RIKORO.LBL", "KUMI\r\n");
  WriteFile(d.work / "KUMI0315.LOG", "<yesterday>\r\n");
  fs::permissions(d.work, fs::perms::all);
  fs::permissions(d.work / "KUMI0315.LOG", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto before = d.Files();
  d.Pupil({"F6", "RET", "F1", "RET", "F7", "WAIT 3", "ESC"}, WithEnv({}, true));
  ExpectMainScreen(d, before);
  EXPECT_NE(d.Screen()[2].find("1 :出力  1　ON"), std::string::npos);
}

// ---- in-process: what only the machine's seams can do ------------------------

// Passes everything to the headless backend; the snapshot item `mark`
// runs `action` at that moment of the script.
class OnMark : public platform::Backend {
 public:
  OnMark(std::unique_ptr<platform::Backend> inner, std::string mark, std::function<void()> action)
      : inner_(std::move(inner)), mark_(std::move(mark)), action_(std::move(action)) {}
  bool RealTime() const override { return inner_->RealTime(); }
  void Present(const platform::Frame& f, const platform::BoardState& b) override { inner_->Present(f, b); }
  std::vector<platform::HostEvent> PollEvents(double now) override {
    std::vector<platform::HostEvent> events = inner_->PollEvents(now);
    for (const auto& e : events) {
      if (e.kind == platform::HostEvent::Kind::kSnapshot && e.text == mark_) action_();
    }
    return events;
  }
  std::optional<double> NextEventTime() const override { return inner_->NextEventTime(); }
  void Tone(double hz, double seconds) override { inner_->Tone(hz, seconds); }
  void Bell() override { inner_->Bell(); }

 private:
  std::unique_ptr<platform::Backend> inner_;
  std::string mark_;
  std::function<void()> action_;
};

// The desk's kit in-process with the data directory DATA\, each key a
// second after the one before; `prepare` sets the test's seams.
struct InProcess {
  Desk desk;
  std::string script;
  std::function<void(platform::Machine&)> prepare;

  void Start(const std::vector<std::string>& keys) {
    script = "WAIT 1\nRET\nWAIT 15\n";  // the data directory's prompt, the title
    for (const auto& k : keys) script += k + "\nWAIT 1\n";
  }
  int Run() {
    kit_test::KitRun kit;
    kit.dir = desk.work;
    kit.env = {{"RIKORO_DATA", (desk.dir / "kit").string()}, {"RKDATA", "DATA\\"}};
    kit.prepare = prepare;
    return desk.status = kit.Run(script);
  }
  // The screen as the run left it.
  std::vector<std::string> Screen() const { return desk.Screen("last"); }
  std::string Trace() const { return desk.Trace(); }
};

TEST(BadInput, DataDirectoryVanishingBetweenListingAndLoading) {
  InProcess p;
  WriteFile(p.desk.work / "DATA" / "GONE", OutputEightProgram());
  std::vector<std::string> box;
  p.Start({"F9", "SNAP vanish", "RET", "SNAP box", "RET", "F1", "RET"});
  p.prepare = [&](platform::Machine& m) {
    m.Core().backend = std::make_unique<OnMark>(std::move(m.Core().backend), "vanish",
                                                [&] { fs::remove_all(p.desk.work / "DATA"); });
  };
  EXPECT_EQ(p.Run(), 0);
  const auto rows = p.Screen();
  EXPECT_TRUE(IsMainScreen(rows)) << rows[0];
  EXPECT_NE(rows[2].find("1 :出力  1　ON"), std::string::npos);  // the program table as it was
  EXPECT_EQ(p.Trace().find("out 40 80"), std::string::npos);
}

// The disk fills while a program or the hand-over file is written: no part
// of either is left, the saved programs keep their bytes, and the pupil is
// told each time.
TEST(BadInput, DiskFillingDuringASaveLeavesThePreviousFiles) {
  InProcess p;
  WriteFile(p.desk.work / "DATA" / "KEEP", OutputEightProgram());
  WriteFile(p.desk.work / "DATA" / "MORE", Lines({S(u8"出力  2　ON")}));
  const auto before = p.desk.Files();
  std::vector<std::string> keys = {"F10"};
  for (const auto& k : PressNameKeys({1, kOkKey})) keys.push_back(k);
  keys.push_back("SNAP save");
  keys.push_back("RET");
  for (const char* k : {"S-F9", "RET", "SNAP launch", "RET"}) keys.push_back(k);  // the simulator: the hand-over file
  p.Start(keys);
  p.prepare = [](platform::Machine& m) { m.Core().disk->bytes_left = 30; };  // less than a program of 20 lines
  EXPECT_EQ(p.Run(), 0);
  EXPECT_TRUE(IsMainScreen(p.Screen())) << p.Screen()[0];
  EXPECT_EQ(p.desk.Files(), before);
  EXPECT_EQ(p.Trace().find("start PLANT"), std::string::npos);
  const auto save = p.desk.Screen("save");
  ASSERT_EQ(save.size(), 25u);
  EXPECT_NE(save[13].find("ディスクがいっぱいです！"), std::string::npos) << save[13];
  EXPECT_NE(save[14].find("保存できませんでした。"), std::string::npos) << save[14];
  const auto launch = p.desk.Screen("launch");
  ASSERT_EQ(launch.size(), 25u);
  EXPECT_NE(launch[13].find("引き継ぎファイルを作れません"), std::string::npos) << launch[13];
  for (const auto& e : fs::recursive_directory_iterator(p.desk.dir)) {
    EXPECT_EQ(e.path().filename().string().rfind(".rikoro-", 0), std::string::npos) << e.path();
  }
}

// The log's disk fills while the pupil works: every record is whole or not
// there at all, and once there is room again the next record lists every
// step changed since the last one written.
TEST(BadInput, LogOnADiskThatFillsEndsOnAWholeRecordAndGoesOn) {
  InProcess p;
  WriteFile(p.desk.work / "DATA" / "RIKORO.LBL", "KUMI\r\n");
  // Each F1 RET stores an output step at the first empty line (17, 18, ...).
  p.Start({"F1", "RET", "F1", "RET", "F1", "RET", "SNAP space", "F1", "RET"});
  p.prepare = [](platform::Machine& m) {
    m.Core().disk->bytes_left = 150;  // the header, a record and a part
    m.Core().backend = std::make_unique<OnMark>(std::move(m.Core().backend), "space",
                                                [disk = m.Core().disk] { disk->bytes_left.reset(); });
  };
  EXPECT_EQ(p.Run(), 0);
  EXPECT_TRUE(IsMainScreen(p.Screen())) << p.Screen()[0];
  const std::string log = ReadFile(p.desk.work / "DATA" / "KUMI0315.LOG");
  ASSERT_FALSE(log.empty());
  // Records: "<n ..." up to " >"; none is cut, none is missing its end.
  std::vector<std::string> records;
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = log.find(" >\r\n", at);
    ASSERT_NE(end, std::string::npos) << "a record cut short: " << sjis::Utf8(log.substr(at));
    records.push_back(log.substr(at, end + 4 - at));
    at = end + 4;
  }
  // The header fitted; records 1 to 4 did not (the first was cut back from
  // its part); record 5, after the room came back, lists every step, all
  // changed since the last record written.
  ASSERT_EQ(records.size(), 2u) << sjis::Utf8(log);
  EXPECT_EQ(records[0].rfind("< 0 ", 0), 0u);
  const std::string last = sjis::Utf8(records.back());
  EXPECT_EQ(last.rfind("< 5 ", 0), 0u) << last;
  for (const char* step : {" | 1 :", " | 16 :", " | 17 :", " | 20 :"}) EXPECT_NE(last.find(step), std::string::npos) << last;
}

// ---- two pupils, one class folder ---------------------------------------------

// Key script lines: each item, then a pause.
std::string Script(const std::vector<std::string>& items, const std::string& pause = "WAIT 0.5") {
  std::string script;
  for (const auto& item : items) script += item + "\n" + (item.rfind("WAIT", 0) == 0 || item.rfind("SNAP", 0) == 0 ? "" : pause + "\n");
  return script;
}

// The keys of a save under the name keyboard's keys `presses` (continuing
// from key 1), with the snapshot `snap` just after the first "ＯＫ".
std::vector<std::string> SaveKeys(const std::vector<int>& presses, const std::string& snap) {
  std::vector<std::string> keys = {"WAIT 15", "F10"};
  int oks = 0;
  for (const auto& k : PressNameKeys(presses)) {
    keys.push_back(k);
    if (k == "RET" && ++oks == 2) keys.insert(keys.end(), {"WAIT 0.3", "SNAP " + snap});
  }
  return keys;
}

std::string ProgramBytes(const StepTexts& steps) {
  std::string bytes;
  for (int i = 1; i <= 20; ++i) bytes += steps[static_cast<std::size_t>(i)] + "\r\n";
  return bytes;
}

bool ShowsSameName(const std::vector<std::string>& rows) {
  return rows.size() > 10 && rows[10].find("同じ名前では保存できません！") != std::string::npos;
}

// Two trainers share a folder and save the same new name: the seam of the
// first one's file layer lets the second save that name whole between the
// first one's last check and its final link. The first pupil is told, as
// for a listed name, and saves under another name; nothing is lost.
TEST(BadInput, TwoSavesOfOneNameCollidingBetweenTheCheckAndTheLink) {
  Desk d;
  auto pupil = [&] {
    kit_test::KitRun kit;
    kit.dir = d.work;
    kit.env = {{"RIKORO_DATA", (d.dir / "kit").string()}};
    return kit;
  };
  // The second pupil erases the program and saves it as ｱ.
  std::vector<std::string> second = {"WAIT 15", "F6", "RET", "F10"};
  for (const auto& k : PressNameKeys({1, kOkKey})) second.push_back(k);
  kit_test::KitRun first = pupil();
  int links = 0;
  first.prepare = [&](platform::Machine& m) {
    m.Core().before_link = [&](const std::string&) {
      if (links++ > 0) return;
      EXPECT_EQ(pupil().Run(Script(second)), 0);
    };
  };
  EXPECT_EQ(first.Run(Script(SaveKeys({1, kOkKey, 2, kOkKey}, "refused"))), 0);
  EXPECT_EQ(links, 2);
  EXPECT_TRUE(ShowsSameName(d.Screen("refused")));
  std::vector<std::string> names;  // the saved programs (the run's trace aside)
  for (const auto& e : fs::directory_iterator(d.work))
    if (e.is_regular_file() && e.path().filename() != "trace.txt") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ｱ", "ｲ"}));
  EXPECT_EQ(ReadFile(d.work / "ｱ"), ProgramBytes(StepTexts{}));
  EXPECT_EQ(ReadFile(d.work / "ｲ"), ProgramBytes(DefaultProgram()));
}

// The same as two real processes started together: whichever comes second,
// by the listing, the check or the link, is told and saves under its
// second name.
TEST(BadInput, TwoProcessesSavingOneNameAtOnce) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Desk d;
    // Pupil A keeps the default program and spells ｲ second, pupil B erases
    // it and spells ｳ second. A pupil whose first save went through presses
    // the rest on the main screen, where those keys do nothing.
    std::vector<std::string> b = SaveKeys({1, kOkKey, 3, kOkKey}, "after");
    b.insert(b.begin() + 1, {"F6", "RET"});  // after the title
    WriteFile(d.dir / "a" / "keys.txt", Script(SaveKeys({1, kOkKey, 2, kOkKey}, "after")) + "WAIT 2\n");
    WriteFile(d.dir / "b" / "keys.txt", Script(b) + "WAIT 2\n");
    std::string both;
    for (const char* p : {"a", "b"}) {
      const fs::path own = d.dir / p;
      both += Executable{d.work, d.dir / "kit", own / "keys.txt", own / "snap", own / "run.log"}.Command() + " & ";
    }
    ASSERT_EQ(ExitStatus("(" + both + "wait)"), 0);
    const bool a_told = ShowsSameName(platform::testing::SnapRows(d.dir / "a" / "snap", "after"));
    const bool b_told = ShowsSameName(platform::testing::SnapRows(d.dir / "b" / "snap", "after"));
    EXPECT_NE(a_told, b_told) << "exactly one pupil is told";
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(d.work)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ｱ", a_told ? "ｲ" : "ｳ"}));
    EXPECT_EQ(ReadFile(d.work / "ｱ"), ProgramBytes(a_told ? StepTexts{} : DefaultProgram()));
    EXPECT_EQ(ReadFile(d.work / (a_told ? "ｲ" : "ｳ")), ProgramBytes(a_told ? DefaultProgram() : StepTexts{}));
  }
}

}  // namespace
