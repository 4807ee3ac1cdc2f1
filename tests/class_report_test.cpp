// A class's day in one data directory, logged by the trainer itself, then
// read by rikoro-report: the rows give what each pupil did.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/testkit/headless_machine.h"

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
  EXPECT_EQ(rows[0], "label,date,sessions,commands,runs,saves,loads,simulator_visits,first,last,minutes,span_minutes");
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

// The text of a pupil's section between two headings.
std::string Between(const std::string& html, const std::string& after, const std::string& from, const std::string& to) {
  const std::size_t start = html.find(from, html.find(after));
  return start == std::string::npos ? "" : html.substr(start, html.find(to, start) - start);
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A morning's session and one three hours later: the time on task is the two
// sessions, the span is kept beside it. The later session starts from the
// trainer's own program and erases it: no step counts as changed by that.
// The day's list reads as a teacher says it, and the checklist grid of the
// saved program joins the class table.
TEST(TeachersReport, TimeOnTaskTheDaysWordsAndTheChecklistsVerdicts) {
  Classroom c;
  std::vector<std::string> morning = {"F1", "RET", "F7"};  // a step, a run, a save as "ｱ"
  for (const auto& k : SaveAsFirstKey()) morning.push_back(k);
  c.Session("ABCD", "2026-03-15 09:00:00", morning);
  c.Session("ABCD", "2026-03-15 12:00:00", {"F6", "RET", "F1", "RET", "F1", "RET", "S-F9", "DOWN", "DOWN", "RET", "ESC"});
  c.Session("EFGH", "2026-03-15 10:00:00", {"F1", "RET"});  // no program in the grid

  const std::string check = "cd '" + c.desk.string() + "' && '" + RIKORO_CHECK_EXE +
                            "' --plant 1 --minutes 1 --csv grid.csv data/ｱ >check.out 2>&1";
  ASSERT_NE(std::system(check.c_str()), -1);
  const std::vector<std::string> grid = Lines(ReadFile(c.desk / "grid.csv"));
  ASSERT_EQ(grid.size(), 2u) << ReadFile(c.desk / "check.out");
  // The grid's word for the program: one failed check fails it, one not reached leaves it unreached.
  const std::string verdict = grid[1].find("不合格") != std::string::npos   ? "不合格"
                              : grid[1].find("未到達") != std::string::npos ? "未到達"
                                                                            : "合格";

  ASSERT_EQ(c.Report("--csv out.csv --html out.html --check grid.csv"), 0) << ReadFile(c.desk / "report.err");
  const auto rows = Lines(ReadFile(c.desk / "out.csv").substr(3));
  ASSERT_EQ(rows.size(), 3u);
  // ABCD: two sessions of about a minute each, three hours apart.
  const std::string abcd = rows[1];
  ASSERT_TRUE(abcd.starts_with("ABCD,2026-03-15,2,")) << abcd;
  const std::size_t cut = abcd.rfind(',');
  const int minutes = std::stoi(abcd.substr(abcd.rfind(',', cut - 1) + 1));
  const int span = std::stoi(abcd.substr(cut + 1));
  EXPECT_GE(minutes, 1) << abcd;
  EXPECT_LE(minutes, 4) << abcd;
  EXPECT_GE(span, 180) << abcd;
  // The morning's quit ended its session: a gap longer than the pause joins nothing.
  ASSERT_EQ(c.Report("--gap 200 --csv joined.csv"), 0) << ReadFile(c.desk / "report.err");
  EXPECT_EQ(Lines(ReadFile(c.desk / "joined.csv"))[1], Lines(ReadFile(c.desk / "out.csv"))[1]);
  EXPECT_NE(c.Report("--gap 0"), 0);

  const std::string html = ReadFile(c.desk / "out.html");
  // The erase is no change: steps 1 and 2 after it, step 17 in the morning.
  const std::string changed = Between(html, "<section class=\"pupil\">\n<h2>ABCD", "よく変えたステップ", "</table>");
  EXPECT_EQ(Count(changed, "<tr><td>"), 3u) << changed;
  // The day's list in a teacher's words, never the log's own labels.
  const std::string list = Between(html, "<h2>ABCD", "<p class=\"records\">", "</div>");
  for (const char* words : {"起動", "出力", "実行", "保存 ｱ", "終了", "全部消去", "シミュレータ 交差点【初級】"}) {
    EXPECT_NE(list.find(words), std::string::npos) << words << "\n" << list;
  }
  for (const char* raw : {"ﾘｺﾛ君ｽﾀｰﾄ", "ﾘｺﾛ君終了", "＠ｼﾐｭﾚ", "＠保存", "＠消去", "出力選択"}) {
    EXPECT_EQ(html.find(raw), std::string::npos) << raw;
  }
  // The class table: ABCD's saved program with its verdict, EFGH's none.
  const std::string table = Between(html, "クラス一覧", "<tr><td class=\"text\">ABCD", "</tr>");
  EXPECT_NE(table.find("<td class=\"text\">ｱ</td>"), std::string::npos) << table;
  EXPECT_NE(table.find(">" + verdict + "</td>"), std::string::npos) << table << "\n" << grid[1];
  EXPECT_NE(Between(html, "クラス一覧", "<tr><td class=\"text\">EFGH", "</tr>").find("グリッドにない"), std::string::npos);
}

}  // namespace
