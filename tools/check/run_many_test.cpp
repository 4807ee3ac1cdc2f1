// Programs judged on several threads come out in their order, with the
// verdicts one thread gives them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/testkit/files.h"
#include "tools/check/run_many.h"

namespace check {

namespace {

namespace fs = std::filesystem;

// Writes the form ReadSavedProgram expects: Shift-JIS steps, each ended by CR LF. Steps not given
// are simply absent and are read back as blank.
void Save(const fs::path& file, const std::vector<std::string>& utf8_steps) {
  std::ofstream out(file, std::ios::binary);
  for (const std::string& step : utf8_steps) out << sjis::Sjis(step) << "\r\n";
}

// name, then a letter per check or "unreadable".
std::vector<std::string> Rows(const RunSettings& s, const std::vector<ProgramFile>& programs) {
  std::vector<std::string> rows;
  // `take` runs on the calling thread even with several jobs, so `rows` needs no lock.
  RunEach(s, programs, [&](JudgedProgram& j) {
    std::string row = j.row.name + " ";
    if (!j.unreadable.empty()) row += "unreadable";
    for (const Verdict& v : j.row.verdicts) row += v.outcome == Outcome::kPass ? 'P' : v.outcome == Outcome::kFail ? 'F' : '-';
    rows.push_back(row);
  });
  return rows;
}

TEST(RunMany, ThreadsKeepTheOrderAndTheVerdicts) {
  const fs::path dir = platform::testing::MakeTempDir();
  const std::vector<std::vector<std::string>> kinds = {
      {"出力  1　ON", "出力  6　ON", "時間　 5秒待つ", "出力　1　OFF", "出力  4　ON", "時間　 5秒待つ", "飛べ→ 1へ"},
      {},
      {"飛べ→ 1へ"},
  };
  std::vector<ProgramFile> programs;
  for (int i = 0; i < 9; ++i) {
    const fs::path file = dir / ("P" + std::to_string(i));
    // The kinds repeat every three programs, so P1 is an empty file, which is still readable; P4
    // has no file at all.
    if (i != 4) Save(file, kinds[static_cast<std::size_t>(i) % kinds.size()]);  // P4 is missing
    // The missing program stays in the list, so its row must come out in fifth place.
    programs.push_back({file, "1A"});
  }
  RunSettings s;
  s.plant = 3;
  s.minutes = 2;
  const std::vector<std::string> one = Rows(s, programs);
  ASSERT_EQ(one.size(), programs.size());
  EXPECT_EQ(one[4], "P4 unreadable");
  EXPECT_EQ(one[1], "P1 FFFFP");
  // Four jobs allow eight programs in flight, so the ninth cannot start until the first row has
  // been taken. The rows must still equal those of the single thread.
  s.jobs = 4;
  EXPECT_EQ(Rows(s, programs), one);
}

}  // namespace

}  // namespace check
