// Programs of each plant and the verdicts their runs must get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/testkit/files.h"
#include "tools/check/checklist.h"
#include "tools/check/grid.h"
#include "tools/check/run_record.h"

namespace check {

namespace {

// Pads to two columns, so 5 becomes " 5" and 10 stays "10".
std::string Two(int n) { return (n < 10 ? " " : "") + std::to_string(n); }
std::string On(int n) { return "出力  " + std::to_string(n) + "　ON"; }
std::string Off(int n) { return "出力　" + std::to_string(n) + "　OFF"; }
std::string Wait(int s) { return "時間　" + Two(s) + "秒待つ"; }
std::string Jump(int k) { return "飛べ→" + Two(k) + "へ"; }
std::string IfMat(int k) { return "入力 ON  " + Jump(k); }

std::string IfFree(int k) { return "入力 OFF " + Jump(k); }

// Green 10 s, yellow `yellow` s, all red 2 s for each road in turn.
std::vector<std::string> LightCycle(int yellow) {
  // Exactly 20 steps, as many as Steps copies. The last one jumps to step 2, not 1, because output
  // 6 is already on again by then. Both reds are lit alone from On(3) to Off(6), which gives the 2
  // s of all red.
  return {On(6),  On(1),         Wait(10), Off(1), On(2), Wait(yellow), Off(2), On(3), Wait(2), Off(6),
          On(4),  Wait(10),      Off(4),   On(5),  Wait(yellow), Off(5), On(6), Wait(2), Off(3), Jump(2)};
}

StepTexts Steps(const std::vector<std::string>& utf8) {
  StepTexts steps{};
  // Steps are numbered from 1, so entry 0 stays empty; texts after the twentieth are dropped.
  for (std::size_t i = 0; i < utf8.size() && i < 20; ++i) steps[i + 1] = sjis::Sjis(utf8[i]);
  return steps;
}

RunRecord RunIn(int plant, const std::vector<std::string>& program, double minutes = 3, MatPattern mat = {}) {
  const std::string dir = platform::testing::MakeTempDir();
  return RunSavedProgram(plant, Steps(program), "TEST", minutes, mat, dir);
}

// One letter per check: P pass, F fail, - not reached.
std::string Letters(const std::vector<Verdict>& verdicts) {
  std::string s;
  for (const Verdict& v : verdicts) s += v.outcome == Outcome::kPass ? 'P' : v.outcome == Outcome::kFail ? 'F' : '-';
  return s;
}

// The programs pupils write, right and wrong.
// The model answer: wait for the mat, open, wait until it is free, wait 3 s, close.
const std::vector<std::string> kModel = {IfFree(1), On(1), IfMat(3), Wait(3), Off(1), Jump(1)};
// Open while the mat is taken, close as soon as it is free.
const std::vector<std::string> kDoor = {IfMat(4), Off(1), Jump(1), On(1), Jump(1)};
const std::vector<std::string> kNeverOpens = {Jump(1)};
const std::vector<std::string> kNeverCloses = {IfMat(3), Jump(1), On(1), Jump(3)};
const std::vector<std::string> kOpensLate = {IfFree(1), Wait(2), On(1), IfMat(4), Off(1), Jump(1)};
const std::vector<std::string> kClosesAfter6 = {IfFree(1), On(1), IfMat(3), Wait(6), Off(1), Jump(1)};
const std::vector<std::string> kMyCommandFirst = {"マイ命令 1", On(1), Jump(1)};
const std::vector<std::string> kEmpty = {};
// The cycle without its jump back: one round, then the program ends.
std::vector<std::string> OneRound() {
  std::vector<std::string> p = LightCycle(3);
  p.pop_back();
  return p;
}
const std::vector<std::string> kBothGreen = {On(1), On(4), Wait(5), Off(1), Off(4), Wait(5), Jump(1)};
const std::vector<std::string> kNoYellow = {On(6), On(1), Wait(10), Off(1), On(3),   Wait(2), Off(6),
                                            On(4), Wait(10), Off(4), On(6), Wait(2), Off(3), Jump(2)};
const std::vector<std::string> kOutput7 = {On(3), On(6), Wait(2), On(7), Jump(1)};
const std::vector<std::string> kInputFirst = {IfMat(1), LightCycle(3)[0]};

TEST(Checklist, EachProgramGetsItsVerdictsInEachPlant) {
  struct Case {
    const char* what;
    int plant;
    std::vector<std::string> program;
    const char* verdicts;
    const char* limit = "";  // one limit changed from its default
    MatPattern mat{};
  } cases[] = {
      // door: strike, opens, stays, closes, passes
      {"model answer", 1, kModel, "PPPPP"},
      // A person steps on during the 3 s wait: the door starts to close and opens again at once.
      {"model answer", 2, kModel, "PPPPP"},
      {"door program", 1, kDoor, "PPPPP"},
      {"door program", 2, kDoor, "PPPPP"},
      {"closes 6 s after the mat is free", 1, kClosesAfter6, "PPPPP"},
      {"never opens", 1, kNeverOpens, "FFFPF"},
      {"never opens", 2, kNeverOpens, "FFFFF"},
      {"never closes", 1, kNeverCloses, "PPPFP"},
      // PLANT2 never leaves the mat free for 10 s; the door never even starts to close.
      {"never closes", 2, kNeverCloses, "PPPFP"},
      {"opens 2 s late", 1, kOpensLate, "FFFPF"},
      {"empty program", 1, kEmpty, "FFFFF"},
      {"empty program", 2, kEmpty, "FFFFF"},
      {"my command first", 1, kMyCommandFirst, "FFFFF"},
      {"my command first", 2, kMyCommandFirst, "FFFFF"},
      {"nobody comes", 1, kModel, "-----", "", MatPattern{700, 6, 0}},
      // crossing: both, yellow, all red, green within, (collision,) outputs 7/8
      {"light cycle", 3, LightCycle(3), "PPPPP"},
      {"light cycle", 4, LightCycle(3), "PPPPPP"},
      {"one round, then the end", 3, OneRound(), "PPPFP"},
      {"one round, then the end", 4, OneRound(), "PPPFPP"},
      {"empty program", 3, kEmpty, "FFFFP"},
      {"empty program", 4, kEmpty, "FFFFFP"},
      {"input first", 3, kInputFirst, "FFFFP"},
      {"both greens", 3, kBothGreen, "FFFPP"},
      {"both greens", 4, kBothGreen, "FFFPFP"},
      {"no yellow", 3, kNoYellow, "PFPPP"},
      {"output 7", 3, kOutput7, "FFFFF"},
      // Each limit on its own flips a verdict of a program above.
      {"opens 2 s late, 3 s allowed", 1, kOpensLate, "FPPPF", "open_within=3"},
      {"closes after 6 s, 7 s allowed", 1, kClosesAfter6, "PPPFP", "close_within=7"},
      {"model answer, no reopening allowed", 2, kModel, "PPFPP", "reopen_within=0.05"},
      {"door program, person at the doorway after 1 s", 1, kDoor, "FPPPF", "doorway_after=1"},
      {"light cycle, 4 s of yellow asked", 3, LightCycle(3), "PFPPP", "yellow_min=4"},
      {"light cycle, 3 s of all red asked", 3, LightCycle(3), "PPFPP", "all_red_min=3"},
      {"light cycle, green within 10 s asked", 3, LightCycle(3), "PPPFP", "green_within=10"},
      {"light cycle, no slack between steps", 3, LightCycle(3), "PFPPP", "step_slack=0"},
  };
  for (const Case& c : cases) {
    Limits limits = DefaultLimits();
    if (*c.limit != 0) SetLimit(limits, c.limit);
    const RunRecord run = RunIn(c.plant, c.program, 3, c.mat);
    const std::vector<Verdict> verdicts = Judge(run, limits);
    EXPECT_EQ(Letters(verdicts), c.verdicts) << c.what << " in PLANT" << c.plant << " " << c.limit;
    const Outcome overall = Overall(verdicts);
    const std::string letters = c.verdicts;
    EXPECT_EQ(overall, letters.find('F') != std::string::npos   ? Outcome::kFail
                       : letters.find('-') != std::string::npos ? Outcome::kNotReached
                                                                : Outcome::kPass)
        << c.what << " in PLANT" << c.plant;
  }
}

TEST(Checklist, FailuresTellWhenAndWhat) {
  const RunRecord strike = RunIn(2, {Jump(1)});
  EXPECT_EQ(strike.ending, Ending::kAccident);
  const Verdict v = Judge(strike, DefaultLimits())[0];
  EXPECT_NEAR(v.time, strike.end, 1e-9);
  EXPECT_NE(v.what.find("頭をぶつけた"), std::string::npos) << v.what;

  // PLANT1's person steps on 5 s in; the door stays shut 1 s later.
  const Verdict late = Judge(RunIn(1, {Jump(1)}, 1), DefaultLimits())[1];
  EXPECT_NEAR(late.time, 6.0, 0.05);

  // A check the program never came to says why the run stopped, and what it did not do.
  struct Case {
    int plant;
    std::vector<std::string> program;
    std::size_t check;
    const char* said;
  } cases[] = {
      {3, OneRound(), 3, "秒でプログラムが終わった：南北が青にならない"},
      {1, kMyCommandFirst, 1, "1番の命令はこの模型では使えない：次の人が来てもドアが開かない"},
      {3, kOutput7, 3, "4番の命令はこの模型では使えない："},
      {1, kEmpty, 2, "秒でプログラムが終わった：人がマットにいる間ドアが開いていない"},
      {2, kNeverCloses, 3, "マットが空いても一度もドアが閉まり始めなかった（空いたのは長くて5."},
      {1, kOpensLate, 2, "人がマットにいるのにドアが閉まったまま"},
      {1, kModel, 0, "人がマットに乗らなかった"},
  };
  for (const Case& c : cases) {
    const MatPattern mat = c.check == 0 ? MatPattern{700, 6, 0} : MatPattern{};
    const std::string said = Judge(RunIn(c.plant, c.program, 3, mat), DefaultLimits()).at(c.check).what;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  }
}

TEST(Checklist, LimitsAreParameters) {
  Limits limits = DefaultLimits();
  SetLimit(limits, "yellow_min=4");
  EXPECT_EQ(ChecklistOf(3, limits)[1].en, "Yellow for at least 4 s between green and red");
  EXPECT_THROW(SetLimit(limits, "nothing=1"), std::invalid_argument);
  EXPECT_THROW(SetLimit(limits, "yellow_min=-1"), std::invalid_argument);
  EXPECT_THROW(SetLimit(limits, "yellow_min=2x"), std::invalid_argument);
}

TEST(Checklist, GridMarksTheFailureWithItsChartAndSteps) {
  Grid grid;
  grid.plant = 3;
  grid.minutes = 3;
  grid.checks = ChecklistOf(3, DefaultLimits());
  for (const auto& [name, program] : {std::pair{"ｱｵ", LightCycle(3)}, std::pair{"ｷｲﾛ", LightCycle(1)}, std::pair{"=A", LightCycle(3)}}) {
    GridRow row{name, RunIn(3, program), {}, "1A"};
    row.verdicts = Judge(row.run, DefaultLimits());
    grid.rows.push_back(row);
  }
  const std::string csv = GridCsv(grid);
  EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(csv.find("\r\nｷｲﾛ,3分間 動作,不合格,合格,不合格 "), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\n'=A,"), std::string::npos) << "a name is never a formula: " << csv;

  const std::string html = GridHtml(grid);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("http"), std::string::npos);  // nothing fetched
  // One failure: one chart, and the yellow step marked among the steps.
  const std::size_t failure = html.find("class=\"failure\"");
  ASSERT_NE(failure, std::string::npos);
  EXPECT_EQ(html.find("class=\"failure\"", failure + 1), std::string::npos);
  EXPECT_NE(html.find("<svg", failure), std::string::npos);
  EXPECT_NE(html.find("<li class=\"ran\">出力  3　ON</li>", failure), std::string::npos);
}

}  // namespace

}  // namespace check
