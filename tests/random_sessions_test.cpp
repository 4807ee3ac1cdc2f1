// Random sessions: a pupil pressing any key at any pace, through every
// screen of the trainer and, most of the time, into a simulator and back.
// Whatever is pressed, the kit ends on its main screen (or by its own quit),
// changes no saved program it did not save or delete, writes its log in
// whole records and leaves no hand-over file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "tests/kit_run.h"
#include "tests/lights_program.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::ReadFile;

// Back to the main screen from any screen: ESC leaves a menu, a grid, the
// name keyboard, a question and a run, and any key ends a help page, a
// message box or a simulator's run; a simulator then starts the trainer.
const std::string kHome = "ESC\nWAIT 3\nESC\nWAIT 3\nESC\nWAIT 5\n";

std::string RandomKeys(std::mt19937& gen, int presses) {
  static const std::vector<std::string> kItems = {
      "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
      "S-F1", "S-F2", "S-F5", "S-F6", "S-F7", "S-F8", "S-F9", "S-F10",
      "UP", "DOWN", "LEFT", "RIGHT", "RET", "RET", "RET", "ESC", "ESC",
      "TEXT y", "TEXT n", "C-N", "HELP", "INPUT ON", "INPUT OFF", "AD 100", "NOAD", "SHIFT-DOWN", "SHIFT-UP",
  };
  static const double kPauses[] = {0.05, 0.2, 0.5, 1, 3};
  std::string keys;
  for (int i = 0; i < presses; ++i) {
    // STOP rarely, or most sessions would end early at the quit question.
    keys += gen() % 120 == 0 ? std::string("STOP") : kItems[gen() % kItems.size()];
    keys += "\nWAIT " + std::to_string(kPauses[gen() % 5]) + "\n";
  }
  return keys;
}

// Episodes of random keys; after most of them the pupil goes back to the
// main screen and picks a plant, lets it run a while, pressing keys too;
// after some the pupil saves a program or deletes one.
std::string RandomSession(unsigned seed) {
  std::mt19937 gen(seed);
  std::string keys = "WAIT 1\nRET\nWAIT 9\n";  // past the data prompt and the title
  for (int episode = 0; episode < 5; ++episode) {
    keys += RandomKeys(gen, 10 + static_cast<int>(gen() % 20));
    switch (gen() % 8) {
      case 0: case 1: case 2: case 3: case 4:
        keys += kHome + "S-F9\nWAIT 1\n";
        for (unsigned down = gen() % 4; down > 0; --down) keys += "DOWN\nWAIT 0.5\n";
        keys += "RET\nWAIT " + std::to_string(2 + gen() % 12) + "\n";
        keys += RandomKeys(gen, static_cast<int>(gen() % 6));
        break;
      case 5:  // a name of one to three "ｱ", then OK (key 60, one up from key 1)
        keys += kHome + "F10\nWAIT 2\n";
        for (unsigned n = 1 + gen() % 3; n > 0; --n) keys += "RET\nWAIT 0.3\n";
        keys += "UP\nWAIT 0.5\nRET\nWAIT 2\n";
        break;
      case 6:  // the first program of the grid, and yes to the question
        keys += kHome + "S-F10\nWAIT 2\nRET\nWAIT 1\nRET\nWAIT 2\n";
        break;
      default:
        break;
    }
    keys += kHome;
  }
  return keys;
}

// The saved programs of the data directory (the names without an
// extension), by name.
std::map<std::string, std::string> SavedFiles(const fs::path& data) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(data)) {
    const std::string name = e.path().filename().string();
    if (name.find('.') == std::string::npos) files[name] = ReadFile(e.path());
  }
  return files;
}

// Why the saved programs after the session are not those before it with
// the session's own saves and deletions; "" when they are. A save never
// replaces a program; a deletion removes one that is there.
std::string SavedFilesFault(const std::map<std::string, std::string>& before,
                            const std::map<std::string, std::string>& after, const std::vector<std::string>& file_events) {
  std::map<std::string, bool> present, touched;
  for (const auto& [name, bytes] : before) present[name] = true;
  for (const std::string& event : file_events) {
    const std::size_t blank = event.find(' '), slash = event.rfind('\\');
    if (slash == std::string::npos) continue;  // the current directory: the hand-over file
    const std::string name = event.substr(slash + 1);
    if (name.find('.') != std::string::npos) continue;  // the log, the printer file
    const bool write = event.compare(0, blank, "write") == 0;
    if (write && present[name]) return "a save replaced " + name;
    if (!write && !present[name]) return "deleted what was not there: " + name;
    present[name] = write;
    touched[name] = true;
  }
  for (const auto& [name, there] : present)
    if (there != (after.count(name) == 1)) return name + (there ? " is gone unasked" : " appeared unsaved");
  for (const auto& [name, bytes] : after)
    if (present.count(name) == 0) return name + " appeared unsaved";
  for (const auto& [name, bytes] : before)
    if (!touched[name] && after.count(name) && after.at(name) != bytes) return name + " changed";
  return "";
}

// The trace's lines of one event ("start", "file"), with their arguments.
std::vector<std::string> TraceOf(const std::string& trace, const std::string& event) {
  std::vector<std::string> out;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const std::size_t blank = line.find(' ');
    if (blank != std::string::npos && line.compare(blank + 1, event.size() + 1, event + " ") == 0)
      out.push_back(line.substr(blank + event.size() + 2));
  }
  return out;
}

// Why the log is not a sequence of whole records with rising numbers; "" when it is.
// A header is one line "< 0  date time ... >"; a command record is its first
// line "< n  IN-...", a line " | k :text " per changed step, and " >".
std::string LogFault(const std::string& log) {
  if (log.empty()) return "no log";
  if (log.size() < 2 || log.compare(log.size() - 2, 2, "\r\n") != 0) return "the last line is cut";
  bool in_record = false;
  double last_number = -1;
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = log.find("\r\n", at);
    const std::string line = log.substr(at, end - at);
    at = end + 2;
    if (in_record) {
      if (line == " >") in_record = false;
      else if (line.rfind(" |", 0) != 0) return "a record breaks off before: " + sjis::Utf8(line);
      continue;
    }
    if (line.rfind("<", 0) != 0) return "a line outside a record: " + sjis::Utf8(line);
    const double number = std::stod(line.substr(1));
    if (number <= last_number && number != 0) return "record numbers do not rise: " + sjis::Utf8(line);
    last_number = number;
    const bool header = line.find(" IN-") == std::string::npos;
    if (header && (line.size() < 2 || line.compare(line.size() - 2, 2, " >") != 0)) return "a cut header: " + sjis::Utf8(line);
    in_record = !header;
  }
  return in_record ? "the last record has no end" : "";
}

bool MainScreen(const std::vector<std::string>& rows) {
  if (rows.size() != 25) return false;
  return rows[0].find("ﾌﾟﾛｸﾞﾗﾑ") != std::string::npos &&
         (rows[24].find("保存") != std::string::npos || rows[24].find("ｼﾐｭﾚ") != std::string::npos);
}

TEST(RandomSessions, AnyKeysAtAnyPaceKeepTheKitAndItsFilesWhole) {
  int came_back = 0;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    kit_test::KitRun kit;
    const fs::path data = kit.dir / "data";
    fs::create_directories(data);
    platform::testing::WriteFile(data / "RIKORO.LBL", "AB\r\n");
    WriteLightsProgram((data / sjis::Utf8(sjis::Sjis(u8"ｼﾝｺﾞｳ"))).string());
    std::string door = sjis::Sjis(u8"出力  1　ON\r\n時間　 5秒待つ\r\n出力　1　OFF\r\n");
    for (int i = 4; i <= 20; ++i) door += "\r\n";
    platform::testing::WriteFile(data / "DOOR", door);
    const auto before = SavedFiles(data);
    kit.env = {{"RKDATA", "data"}};
    EXPECT_EQ(kit.Run(RandomSession(seed)), 0);
    const std::string trace = kit.Trace();
    const std::string log = ReadFile(data / "AB__0315.LOG");

    // The end: the main screen, or the trainer's own end after its quit question.
    const auto last = kit.Rows("last");
    const bool quit = log.find(sjis::Sjis(u8"ﾘｺﾛ君終了")) != std::string::npos;
    std::string shown;
    for (const std::string& row : last) shown += "|" + row + "\n";
    EXPECT_TRUE(MainScreen(last) || quit) << shown;

    // Saved programs change only by the session's own saves and deletions.
    EXPECT_EQ(SavedFilesFault(before, SavedFiles(data), TraceOf(trace, "file")), "");

    EXPECT_EQ(LogFault(log), "");

    // Every return from a simulator takes the hand-over file and deletes it.
    const std::vector<std::string> starts = TraceOf(trace, "start");
    int returns = 0;
    for (std::size_t i = 1; i < starts.size(); ++i)
      if (starts[i] == "RIKORO" && starts[i - 1].rfind("PLANT", 0) == 0) ++returns;
    int deletes = 0;
    for (const std::string& f : TraceOf(trace, "file")) deletes += f == "delete RIKORO$$";
    EXPECT_EQ(deletes, returns);
    if (starts.empty() || starts.back() == "RIKORO") {
      EXPECT_FALSE(fs::exists(kit.dir / "RIKORO$$"));
    }
    if (returns > 0) ++came_back;
  }
  // The sessions are steered: most go to a simulator and come back.
  EXPECT_GE(came_back, 9);
}

}  // namespace
