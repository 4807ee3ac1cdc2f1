// A class's day in one data directory, logged by the trainer itself, then
// read by rikoro-report: the rows give what each pupil did.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "platform/testing.h"

namespace {

namespace fs = std::filesystem;

using platform::testing::Lines;
using platform::testing::ReadFile;
using platform::testing::WriteFile;

// The key script's items with a pause after each, so that no two keys
// arrive together.
std::string Keys(const std::vector<std::string>& keys) {
  std::string script = "WAIT 15\n";
  for (const auto& k : keys) script += k + "\nWAIT " + (k == "F7" || k == "ESC" ? "20" : "1") + "\n";
  return script;
}

// From the first key of the name keyboard to its OK key: right along the row, then down.
std::vector<std::string> SaveAsFirstKey() {
  std::vector<std::string> keys = {"F10", "RET"};
  for (int i = 0; i < 11; ++i) keys.push_back("RIGHT");
  for (int i = 0; i < 4; ++i) keys.push_back("DOWN");
  keys.push_back("RET");
  return keys;
}

// The data directory holds only what the trainer writes; the runs' output goes beside it.
struct Classroom {
  fs::path desk = platform::testing::MakeTempDir();
  fs::path dir = desk / "data";
  Classroom() { fs::create_directories(dir); }

  // One pupil's session: the label file names the pupil, the clock the day.
  void Session(const std::string& label_utf8, const std::string& clock, std::vector<std::string> keys) {
    WriteFile(dir / "RIKORO.LBL", sjis::Sjis(label_utf8) + "\r\n");
    for (const char* quit : {"STOP", "RET"}) keys.push_back(quit);
    WriteFile(desk / "keys.txt", Keys(keys));
    const std::string command = "cd '" + dir.string() + "' && env -u RIKORO_DATA -u rkdata -u RKDATA" +
                                " RIKORO_VIDEO=headless RIKORO_KEYS=../keys.txt RIKORO_CLOCK='" + clock + "' '" +
                                RIKORO_EXE + "' >>../run.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(desk / "run.log");
  }
  // Run from the desk: the data directory is "data".
  int Report(const std::string& args) const {
    const std::string command = "cd '" + desk.string() + "' && '" + RIKORO_REPORT_EXE + "' data " + args +
                                " >report.out 2>report.err";
    return std::system(command.c_str());
  }
  // Every file of the data directory with its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = ReadFile(e.path());
    return files;
  }
};

// What the rows say of counts: label up to simulator visits.
std::vector<std::string> Counts(const std::vector<std::string>& rows) {
  std::vector<std::string> counts;
  for (const auto& row : rows) {
    std::size_t at = 0;
    for (int comma = 0; comma < 8 && at != std::string::npos; ++comma) at = row.find(',', at + 1);
    counts.push_back(row.substr(0, at));
  }
  return counts;
}

TEST(TeachersReport, TheRowsGiveWhatEachPupilDid) {
  Classroom c;
  c.Session("ABCD", "2026-03-15 10:00:00", {"F1", "RET", "F7", "F7"});  // a step, two runs
  std::vector<std::string> efgh = {"F1", "RET", "F7"};                 // a step, a run, a save as "ｱ"
  for (const auto& k : SaveAsFirstKey()) efgh.push_back(k);
  c.Session("EFGH", "2026-03-15 11:00:00", efgh);
  // A label the trainer makes safe for a file name; a load, a visit to PLANT3, a step.
  c.Session("ｱ/ｲ", "2027-03-16 09:00:00", {"F9", "RET", "S-F9", "DOWN", "DOWN", "RET", "ESC", "F1", "RET"});
  c.Session("ABCD", "2027-03-15 09:00:00", {"F7"});  // a year later, into the same day's file

  const auto files = c.Files();  // three logs, the label file and the saved program
  ASSERT_EQ(files.size(), 5u);
  ASSERT_EQ(c.Report("--csv out.csv --html out.html"), 0) << ReadFile(c.desk / "report.err");
  EXPECT_EQ(ReadFile(c.desk / "report.err"), "");

  const std::string days = ReadFile(c.desk / "out.csv");
  ASSERT_EQ(days.rfind("\xEF\xBB\xBF", 0), 0u);
  const auto rows = Lines(days.substr(3));
  ASSERT_EQ(rows.size(), 5u) << days;
  EXPECT_EQ(rows[0], "label,date,sessions,commands,runs,saves,loads,simulator_visits,first,last,minutes");
  const std::vector<std::string> counts = {
      "ABCD,2026-03-15,1,3,2,0,0,0",  // a step, two runs
      "ABCD,2027-03-15,1,1,1,0,0,0",
      "EFGH,2026-03-15,1,3,1,1,0,0",  // a step, a run, a save
      "ｱ_ｲ_,2027-03-16,1,3,0,0,1,1",  // a load, a visit, a step
  };
  EXPECT_EQ(Counts({rows.begin() + 1, rows.end()}), counts);
  EXPECT_NE(rows[1].find(",10:00:0"), std::string::npos) << rows[1];  // the header's time starts the day

  // Each record, with the program it was about.
  const std::string records = ReadFile(c.desk / "out-commands.csv");
  for (const char* row : {",＠保存,ｱ\r\n", ",＠呼出,ｱ\r\n", ",＠ｼﾐｭﾚ3,ｱ\r\n"}) {
    EXPECT_NE(records.find(row), std::string::npos) << row << "\n" << records;
  }
  EXPECT_EQ(Lines(records).size(), 1u + 6 + 3 + 6 + 7) << records;  // headers and every record

  // The page names every pupil and needs nothing from elsewhere.
  const std::string html = ReadFile(c.desk / "out.html");
  for (const char* label : {"ABCD", "EFGH", "ｱ_ｲ_", "PLANT3", "出力  1　ON"}) {
    EXPECT_NE(html.find(label), std::string::npos) << label;
  }
  for (const char* outside : {"<script", "src=", "href=", "url(", "@import"}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }

  // A period: the first year only, on standard output.
  ASSERT_EQ(c.Report("--to 2026-12-31"), 0);
  EXPECT_EQ(Counts(Lines(ReadFile(c.desk / "report.out"))),
            (std::vector<std::string>{"label,date,sessions,commands,runs,saves,loads,simulator_visits",
                                      counts[0], counts[2]}));

  // No output lands on a log, by its name or through a link.
  fs::create_symlink("data/ABCD0315.LOG", c.desk / "link.csv");
  EXPECT_NE(c.Report("--csv data/ABCD0315.LOG"), 0);
  EXPECT_NE(c.Report("--html link.csv"), 0);
  EXPECT_NE(ReadFile(c.desk / "report.err").find("daily log"), std::string::npos) << ReadFile(c.desk / "report.err");
  EXPECT_EQ(c.Files(), files);
}

}  // namespace
