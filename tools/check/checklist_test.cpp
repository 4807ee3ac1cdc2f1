// Programs of each plant and the verdicts their runs must get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/sjis.h"
#include "platform/testing/files.h"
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

RunRecord RunIn(int plant, const std::vector<std::string>& program, double minutes = 3) {
  const std::string dir = platform::testing::MakeTempDir();
  return RunSavedProgram(plant, Steps(program), "TEST", minutes, MatPattern{}, dir);
}

// One letter per check: P pass, F fail, - not reached.
std::string Letters(const std::vector<Verdict>& verdicts) {
  std::string s;
  for (const Verdict& v : verdicts) s += v.outcome == Outcome::kPass ? 'P' : v.outcome == Outcome::kFail ? 'F' : '-';
  return s;
}

TEST(Checklist, EachProgramGetsItsVerdicts) {
  // While the mat is on, step 1 jumps to step 4, which turns output 1 on; otherwise step 2 turns
  // it off.
  const std::vector<std::string> door = {IfMat(4), Off(1), Jump(1), On(1), Jump(1)};
  const std::vector<std::string> never_opens = {Jump(1)};
  // Once the mat has sent it to step 3, steps 3 and 4 loop without reading the mat again, so
  // output 1 stays on.
  const std::vector<std::string> never_closes = {IfMat(3), Jump(1), On(1), Jump(3)};
  const std::vector<std::string> both_green = {On(1), On(4), Wait(5), Off(1), Off(4), Wait(5), Jump(1)};
  const std::vector<std::string> no_yellow = {On(6), On(1), Wait(10), Off(1), On(3),   Wait(2), Off(6),
                                              On(4), Wait(10), Off(4), On(6), Wait(2), Off(3), Jump(2)};
  // No road gets a green, and the run stops at output 7 long before the 60 s wait is up, so just
  // the output check has a result.
  const std::vector<std::string> output7 = {On(3), On(6), Wait(2), On(7), Jump(1)};
  // "never opens" passes closing in PLANT1 because the door is already at 0 when the mat is freed.
  // In PLANT2 the accident ends the run with the mat still taken, so closing is not reached.
  struct Case {
    const char* what;
    int plant;
    std::vector<std::string> program;
    const char* verdicts;
  } cases[] = {
      // door: strike, opens, stays, closes, passes
      {"door program", 1, door, "PPPPP"},
      {"door program", 2, door, "PPPPP"},
      {"never opens", 1, never_opens, "FF-PF"},
      {"never opens", 2, never_opens, "FF--F"},
      {"never closes", 1, never_closes, "PPPFP"},
      // crossing: both, yellow, all red, green within, (collision,) outputs 7/8
      {"light cycle", 3, LightCycle(3), "PPPPP"},
      {"light cycle", 4, LightCycle(3), "PPPPPP"},
      {"both greens", 3, both_green, "F-FPP"},
      {"both greens", 4, both_green, "F-FPFP"},
      {"no yellow", 3, no_yellow, "PFPPP"},
      {"output 7", 3, output7, "----F"},
  };
  for (const Case& c : cases) {
    const RunRecord run = RunIn(c.plant, c.program);
    EXPECT_EQ(Letters(Judge(run, DefaultLimits())), c.verdicts) << c.what << " in PLANT" << c.plant;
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
  // The time reported is the deadline, stepping on plus open_within (5 + 1 = 6), not the time of
  // an event.
  EXPECT_NEAR(late.time, 6.0, 0.05);
}

TEST(Checklist, LimitsAreParameters) {
  Limits limits = DefaultLimits();
  SetLimit(limits, "yellow_min=4");
  // A yellow of 3 s meets the default 2 s but not 4 s; the other verdicts stay as they were.
  EXPECT_EQ(Letters(Judge(RunIn(3, LightCycle(3)), limits)), "PFPPP");
  EXPECT_EQ(ChecklistOf(3, limits)[1].en, "Yellow for at least 4 s between green and red");
  EXPECT_THROW(SetLimit(limits, "nothing=1"), std::invalid_argument);
  // "-1" parses but is below 0, while "2x" stops parsing after one of its two characters. Both
  // throw before the map is changed.
  EXPECT_THROW(SetLimit(limits, "yellow_min=-1"), std::invalid_argument);
  EXPECT_THROW(SetLimit(limits, "yellow_min=2x"), std::invalid_argument);
}

TEST(Checklist, GridMarksTheFailureWithItsChartAndSteps) {
  Grid grid;
  grid.plant = 3;
  grid.minutes = 3;
  grid.checks = ChecklistOf(3, DefaultLimits());
  // The 1 s yellow is under the default 2 s, so just the middle row has a failure.
  for (const auto& [name, program] : {std::pair{"ｱｵ", LightCycle(3)}, std::pair{"ｷｲﾛ", LightCycle(1)}, std::pair{"=A", LightCycle(3)}}) {
    GridRow row{name, RunIn(3, program), {}};
    row.verdicts = Judge(row.run, DefaultLimits());
    grid.rows.push_back(row);
  }
  const std::string csv = GridCsv(grid);
  EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(csv.find("\r\nｷｲﾛ,3分間 動作,合格,不合格 "), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\n'=A,"), std::string::npos) << "a name is never a formula: " << csv;

  const std::string html = GridHtml(grid);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("http"), std::string::npos);  // nothing fetched
  // One failure: one chart, and the yellow step marked among the steps.
  const std::size_t failure = html.find("class=\"failure\"");
  ASSERT_NE(failure, std::string::npos);
  EXPECT_EQ(html.find("class=\"failure\"", failure + 1), std::string::npos);
  EXPECT_NE(html.find("<svg", failure), std::string::npos);
  // Step 8 turns the red on, and that is the moment the short yellow is judged, so it falls inside
  // the marked second.
  EXPECT_NE(html.find("<li class=\"ran\">出力  3　ON</li>", failure), std::string::npos);
}

}  // namespace

}  // namespace check
