// The flowchart's layout: its boxes and flow lines for a table of programs.
#include "tools/sheet/flowchart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/printer/pdf_document.h"
#include "tools/sheet/worksheet.h"

namespace {

using sheet::Arrow;
using sheet::Box;
using sheet::Flowchart;
using sheet::Shape;

// Slack for comparing computed coordinates. For a rectangle's edges it is in points; in the
// diamond test of OnOutline it is a fraction of the half width and half height.
constexpr double kEps = 0.01;

// The first text goes to steps[1], so slot 0 stays empty and list positions match the step numbers
// that the jump texts name. An empty string in the list leaves that step empty, as step 5 of the
// tangle below.
StepTexts Program(const std::vector<std::string>& utf8_steps) {
  StepTexts steps{};
  for (std::size_t i = 0; i < utf8_steps.size(); ++i) steps[i + 1] = sjis::Sjis(utf8_steps[i]);
  return steps;
}

// A program of steps at their numbers; the others empty.
StepTexts Sparse(const std::vector<std::pair<int, std::string>>& utf8_steps) {
  // The number in each pair is the slot itself, without the shift by one that Program makes. Step
  // 20 can thus be filled without listing the steps before it.
  StepTexts steps{};
  for (const auto& [k, text] : utf8_steps) steps[static_cast<std::size_t>(k)] = sjis::Sjis(text);
  return steps;
}

// The worksheet's own area, its texts measured in the page's font.
sheet::ChartArea Area(bool ruby = false) {
  // One document serves every call and lives until the program ends, so whatever the returned area
  // keeps of its page or font stays valid.
  static platform::printer::PdfDocument doc;
  return sheet::FlowchartArea(ruby, doc.Page(), doc.Font());
}

bool OnOutline(const Box& b, const sheet::Point& p) {
  if (b.shape == Shape::kDecision) {
    // Distances from the centre as fractions of the half width and half height. On the diamond's
    // outline they add up to 1: the bottom corner gives 0 + 1, the right corner 1 + 0, the centre
    // 0 + 0.
    const double dx = std::abs(p.x - (b.x + b.w / 2)) / (b.w / 2);
    const double dy = std::abs(p.y - (b.y + b.h / 2)) / (b.h / 2);
    return std::abs(dx + dy - 1) < kEps;
  }
  // Both conditions are needed: `edge` alone would also accept a point far from the box that
  // happens to line up with one of its sides.
  const bool inside = p.x >= b.x - kEps && p.x <= b.x + b.w + kEps && p.y >= b.y - kEps && p.y <= b.y + b.h + kEps;
  const bool edge = std::abs(p.x - b.x) < kEps || std::abs(p.x - b.x - b.w) < kEps || std::abs(p.y - b.y) < kEps ||
                    std::abs(p.y - b.y - b.h) < kEps;
  return inside && edge;
}

// Whether a horizontal or vertical segment enters the inside of a box.
bool Crosses(const Box& b, const sheet::Point& p, const sheet::Point& q) {
  const double x0 = std::min(p.x, q.x), x1 = std::max(p.x, q.x);
  const double y0 = std::min(p.y, q.y), y1 = std::max(p.y, q.y);
  // The box is shrunk by kEps on each side, so a line that only touches it does not count. A
  // straight arrow leaving at y = b.y + b.h fails the third comparison. A diamond is tested by its
  // bounding rectangle, which a side exit touches just at the corner.
  return x0 < b.x + b.w - kEps && x1 > b.x + kEps && y0 < b.y + b.h - kEps && y1 > b.y + kEps;
}

// The index of the box a point lies on; -1 when none.
int BoxAt(const Flowchart& c, const sheet::Point& p) {
  for (std::size_t i = 0; i < c.boxes.size(); ++i)
    if (OnOutline(c.boxes[i], p)) return static_cast<int>(i);
  return -1;
}

// Every geometric promise of the chart; "" when all hold.
std::string GeometryFaults(const Flowchart& c, const sheet::ChartArea& area) {
  // Faults are gathered one per line instead of stopping at the first, so a failed comparison with
  // "" prints all that is wrong with a chart at once.
  std::string faults;
  for (std::size_t i = 0; i < c.boxes.size(); ++i) {
    const Box& a = c.boxes[i];
    // No slack here: the layout scales its font to 0.999 of what would fill the height, which
    // keeps the last box inside in spite of rounding.
    if (a.x < area.left || a.x + a.w > area.left + area.width || a.y < area.top || a.y + a.h > area.top + area.height)
      faults += "box " + a.label + " leaves the area\n";
    for (std::size_t j = i + 1; j < c.boxes.size(); ++j) {
      const Box& b = c.boxes[j];
      // The comparisons are strict, so boxes that share just an edge do not overlap.
      if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
        faults += "boxes " + a.label + " and " + b.label + " overlap\n";
    }
  }
  for (const Arrow& arrow : c.arrows) {
    const std::string name = "arrow from (" + std::to_string(arrow.points.front().x) + "," +
                             std::to_string(arrow.points.front().y) + ")";
    if (arrow.points.size() < 2) faults += name + " has no line\n";
    if (BoxAt(c, arrow.points.front()) < 0) faults += name + " starts on no box\n";
    if (BoxAt(c, arrow.points.back()) < 0) faults += name + " ends on no box\n";
    for (std::size_t k = 1; k < arrow.points.size(); ++k) {
      const auto& p = arrow.points[k - 1];
      const auto& q = arrow.points[k];
      // A segment may change x or y but not both; Crosses relies on this when it treats a segment
      // as a rectangle without thickness.
      if (std::abs(p.x - q.x) > kEps && std::abs(p.y - q.y) > kEps) faults += name + " has a slanted segment\n";
      // The last point is never p. It is covered by two other checks: it must lie on a box, and
      // the boxes must stay in the area.
      if (p.x < area.left || p.x > area.left + area.width) faults += name + " leaves the area\n";
      for (const Box& b : c.boxes)
        if (Crosses(b, p, q)) faults += name + " crosses " + b.label + "\n";
    }
  }
  // Every text beside the lines (branch labels, step numbers, notes) meets no
  // other text, no flow line and no box, and stays in the area.
  const auto meets_box = [](const sheet::Rect& r, const Box& b) {
    if (b.shape != Shape::kDecision) return r.x0 < b.x + b.w && b.x < r.x1 && r.y0 < b.y + b.h && b.y < r.y1;
    for (int i = 0; i <= 16; ++i)  // points of the rectangle inside the diamond
      for (int j = 0; j <= 16; ++j) {
        // A grid of 17 by 17 points, corners and edges of the rectangle included. This is a
        // different method from the distance formula the layout uses, so the two check each other.
        const double x = r.x0 + (r.x1 - r.x0) * i / 16, y = r.y0 + (r.y1 - r.y0) * j / 16;
        if (std::abs(x - b.x - b.w / 2) / (b.w / 2) + std::abs(y - b.y - b.h / 2) / (b.h / 2) < 1) return true;
      }
    return false;
  };
  for (std::size_t i = 0; i < c.texts.size(); ++i) {
    const sheet::ChartText& t = c.texts[i];
    const sheet::Rect& r = t.rect;
    const std::string name = "text \"" + t.text + "\"";
    // An empty rectangle would pass the overlap checks below without proving anything. A text
    // without readings covers 0.9 of its size above the baseline and 0.2 below, 1.1 in all, and so
    // passes the height test.
    if (r.x1 - r.x0 < t.size * 0.5 || r.y1 - r.y0 < t.size) faults += name + " has no size\n";
    if (r.x0 < area.left || r.x1 > area.left + area.width || r.y0 < area.top || r.y1 > area.top + area.height)
      faults += name + " leaves the area\n";
    for (std::size_t j = i + 1; j < c.texts.size(); ++j) {
      const sheet::Rect& q = c.texts[j].rect;
      if (r.x0 < q.x1 && q.x0 < r.x1 && r.y0 < q.y1 && q.y0 < r.y1) faults += name + " overlaps \"" + c.texts[j].text + "\"\n";
    }
    for (const Box& b : c.boxes)
      if (meets_box(r, b)) faults += name + " overlaps box " + b.label + "\n";
    for (const Arrow& arrow : c.arrows)
      for (std::size_t k = 1; k < arrow.points.size(); ++k) {
        const auto& p = arrow.points[k - 1];
        const auto& q = arrow.points[k];
        // Unlike the box and text tests this one counts touching as a fault. The layout leaves
        // 0.05 of the font between a text and a line, so a well placed text passes.
        if (std::min(p.x, q.x) <= r.x1 && r.x0 <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y1 && r.y0 <= std::max(p.y, q.y))
          faults += name + " lies on a flow line\n";
      }
    // A branch label stands beside the first stretch of its own line.
    if (t.kind == sheet::TextKind::kBranch) {
      // The index holds only for branch labels; step numbers and notes carry -1, so the kind has
      // to be tested first.
      const Arrow& own = c.arrows[static_cast<std::size_t>(t.arrow)];
      const auto& p = own.points[0];
      const auto& q = own.points[1];
      // The gap between the label and the segment along x, 0 where their spans overlap; dy is the
      // same along y. A label at its first place beside a downward line has dx = 0.12 of the font
      // and dy = 0, well within the half font allowed.
      const double dx = std::max({0.0, r.x0 - std::max(p.x, q.x), std::min(p.x, q.x) - r.x1});
      const double dy = std::max({0.0, r.y0 - std::max(p.y, q.y), std::min(p.y, q.y) - r.y1});
      if (own.label != t.text || std::hypot(dx, dy) > c.font * 0.5) faults += name + " is not beside its own line\n";
    }
  }
  // The flow lines out of one box leave it at points of their own.
  for (std::size_t i = 0; i < c.arrows.size(); ++i)
    for (std::size_t j = i + 1; j < c.arrows.size(); ++j)
      if (std::hypot(c.arrows[i].points[0].x - c.arrows[j].points[0].x, c.arrows[i].points[0].y - c.arrows[j].points[0].y) < kEps)
        faults += "two flow lines leave one point\n";
  // Two flow lines never run on top of each other, unless they merge into one box.
  for (std::size_t i = 0; i < c.arrows.size(); ++i)
    for (std::size_t j = i + 1; j < c.arrows.size(); ++j) {
      const Arrow& a = c.arrows[i];
      const Arrow& b = c.arrows[j];
      // Lines to the same box share the join above it and the last stretch down, so they are
      // excused.
      if (BoxAt(c, a.points.back()) == BoxAt(c, b.points.back())) continue;
      for (std::size_t k = 1; k < a.points.size(); ++k)
        for (std::size_t l = 1; l < b.points.size(); ++l) {
          const auto &p = a.points[k - 1], &q = a.points[k], &r = b.points[l - 1], &s = b.points[l];
          const bool vertical = std::abs(p.x - q.x) < kEps && std::abs(r.x - s.x) < kEps && std::abs(p.x - r.x) < kEps;
          // The length the two spans have in common: the smaller of the lower ends minus the
          // larger of the upper ends. Spans 10..50 and 40..80 give 50 - 40 = 10, a fault; 10..30
          // and 40..80 give -10, no contact.
          if (vertical && std::min(std::max(p.y, q.y), std::max(r.y, s.y)) - std::max(std::min(p.y, q.y), std::min(r.y, s.y)) > kEps)
            faults += "two flow lines share a lane\n";
        }
    }
  return faults;
}

// The step must have a box: an empty step has none, nor has a jump outside a loop of jumps. Step 0
// finds the start, which comes before the end. The reference points into `c` and lives no longer
// than it.
const Box& BoxOfStep(const Flowchart& c, int step) {
  return *std::find_if(c.boxes.begin(), c.boxes.end(), [&](const Box& b) { return b.step == step; });
}

// The labels of the arrows from the box of `step` with the label of the box each ends on.
std::vector<std::string> FlowsFrom(const Flowchart& c, int step) {
  // An Arrow does not store which box it leaves, so its source is found by geometry: its first
  // point lies on the outline of that box.
  const Box& from = BoxOfStep(c, step);
  std::vector<std::string> flows;
  for (const Arrow& a : c.arrows)
    if (OnOutline(from, a.points.front()))
      flows.push_back(a.label + ">" + c.boxes[static_cast<std::size_t>(BoxAt(c, a.points.back()))].label);
  // Arrows come straight ones first, then the side ones by length. Sorting frees the expectations
  // from that order.
  std::sort(flows.begin(), flows.end());
  return flows;
}

TEST(Flowchart, EveryProgramKeepsItsBoxesApartAndItsFlowLinesOnBoxes) {
  struct Case {
    const char* what;
    StepTexts steps;
    int step;                          // a step whose flows are checked
    std::vector<std::string> flows;    // "label>target label", sorted
    Shape shape;                       // the shape of that step's box
  };
  // Expected targets are those after jumps are followed. In the tangle, step 1 goes on to step 2
  // when the input is ON; step 2 jumps to 6, so the ON flow ends on the box of step 6, while OFF
  // goes to step 9.
  const std::vector<Case> cases = {
      {"straight", DefaultProgram(), 16, {">おわり"}, Shape::kProcess},
      {"a counter loop",
       Program({"出力  1　ON", "時間　 1秒待つ", "出力　1　OFF", "ｶｳﾝﾀ  3回飛べ→ 1へ"}),
       4, {">おわり", "3回>出力  1　ON"}, Shape::kProcess},
      {"an input branch",
       Program({"入力 ON  飛べ→ 4へ", "出力  1　ON", "飛べ→ 1へ", "出力  2　ON"}),
       1, {"OFF>出力  1　ON", "ON>出力  2　ON"}, Shape::kDecision},
      {"an analogue input waiting on itself",
       Program({"入力2.5V未満飛べ→ 1へ", "出力  1　ON"}),
       1, {"以上>出力  1　ON", "未満>入力2.5V未満飛べ→ 1へ"}, Shape::kDecision},
      {"a jump beyond step 20", Program({"出力  1　ON", "飛べ→22へ", "出力  2　ON"}), 1, {">おわり"},
       Shape::kProcess},
      {"a jump to step 0", Program({"出力  1　ON", "時間　 1秒待つ", "飛べ→ 0へ", "出力  2　ON"}), 2,
       {">おわり"}, Shape::kProcess},
      {"a my command", Program({"マイ命令  BLINK", "出力  1　ON"}), 1, {">出力  1　ON"}, Shape::kPredefined},
      {"a loop of jumps only", Program({"出力  1　ON", "飛べ→ 2へ"}), 2, {">飛べ→ 2へ"}, Shape::kProcess},
      {"both branches backwards",
       Program({"出力  1　ON", "出力  2　ON", "入力 ON  飛べ→ 1へ", "飛べ→ 2へ"}),
       3, {"OFF>出力  2　ON", "ON>出力  1　ON"}, Shape::kDecision},
      {"both branches backwards, off the other way",
       Program({"出力  1　ON", "出力  2　ON", "入力 OFF 飛べ→ 2へ", "飛べ→ 1へ"}),
       3, {"OFF>出力  2　ON", "ON>出力  1　ON"}, Shape::kDecision},
      {"a jump to step 20", Sparse({{1, "出力  1　ON"}, {2, "飛べ→20へ"}, {20, "出力  3　ON"}}), 1,
       {">出力  3　ON"}, Shape::kProcess},
      {"a flow into step 20", Sparse({{1, "飛べ→19へ"}, {19, "出力  1　ON"}, {20, "出力  2　ON"}}), 19,
       {">出力  2　ON"}, Shape::kProcess},
      {"a branch into step 20", Sparse({{1, "出力  1　ON"}, {2, "入力 ON  飛べ→20へ"}, {3, "飛べ→ 1へ"}, {20, "出力  2　ON"}}),
       2, {"OFF>出力  1　ON", "ON>出力  2　ON"}, Shape::kDecision},
      {"a tangle: both branches far, a gap, back and forward flow",
       Program({"入力 OFF 飛べ→ 9へ", "飛べ→ 6へ", "出力  1　ON", "ｶｳﾝﾀ  2回飛べ→ 1へ", "", "入力 ON  飛べ→ 1へ",
                "時間　 1秒待つ", "飛べ→ 3へ", "マイ命令  X", "ｶｳﾝﾀ  5回飛べ→ 7へ", "??"}),
       1, {"OFF>マイ命令  X", "ON>入力 ON  飛べ→ 1へ"}, Shape::kDecision},
  };
  for (const auto& c : cases) {
    // Readings make boxes and labels taller and so change font, gaps and text places; the geometry
    // has to hold both ways.
    for (bool ruby : {true, false}) {
      const auto area = Area(ruby);
      EXPECT_EQ(GeometryFaults(sheet::LayOutFlowchart(c.steps, area), area), "") << c.what << (ruby ? ", with readings" : "");
    }
    const auto area = Area();
    // One layout is enough for the flows, because the nodes and their edges are built from the
    // steps alone and do not depend on readings.
    const Flowchart chart = sheet::LayOutFlowchart(c.steps, area);
    EXPECT_EQ(chart.boxes.front().label, "はじめ") << c.what;
    EXPECT_EQ(chart.boxes.back().label, "おわり") << c.what;
    auto flows = c.flows;
    std::sort(flows.begin(), flows.end());
    EXPECT_EQ(FlowsFrom(chart, c.step), flows) << c.what;
    EXPECT_EQ(BoxOfStep(chart, c.step).shape, c.shape) << c.what;
  }
}

TEST(Flowchart, EmptyProgramRunsFromStartToEnd) {
  // Step 1 is empty, which ends the run, so the flow out of the start resolves to the end and
  // becomes one straight arrow.
  const Flowchart chart = sheet::LayOutFlowchart(StepTexts{}, Area());
  // ASSERT rather than EXPECT, since the next lines index both boxes.
  ASSERT_EQ(chart.boxes.size(), 2u);
  EXPECT_EQ(chart.boxes[0].shape, Shape::kTerminal);
  EXPECT_EQ(chart.boxes[1].shape, Shape::kTerminal);
  ASSERT_EQ(chart.arrows.size(), 1u);
  EXPECT_EQ(GeometryFaults(chart, Area()), "");
}

TEST(Flowchart, TwentyInputStepsStillFitThePage) {
  StepTexts steps{};
  for (int k = 1; k <= 20; ++k) {
    // As 23 is prime, the twenty steps get twenty different targets. Step 1 goes forward to 7,
    // step 7 back to 3, and steps 3 and 13 get 21 and 22, which lead to the end.
    const int target = (k * 7) % 23;  // back, forward, beyond 20 and 0
    // ON and OFF alternate, and a target below 10 gets a leading space so that the number keeps
    // two columns, as in the programs above.
    steps[static_cast<std::size_t>(k)] =
        sjis::Sjis(std::string(k % 2 ? "入力 ON  飛べ→" : "入力 OFF 飛べ→") + (target < 10 ? " " : "") +
                   std::to_string(target) + "へ");
  }
  for (bool ruby : {false, true}) {
    auto area = Area();
    // Just the flag is changed, so both rounds have to fit the same rectangle.
    area.ruby = ruby;
    const Flowchart chart = sheet::LayOutFlowchart(steps, area);
    // Twenty decisions plus the start and the end; an input step is a box even when no path
    // reaches it.
    EXPECT_EQ(chart.boxes.size(), 22u);
    EXPECT_EQ(GeometryFaults(chart, area), "") << "ruby " << ruby;
  }
}

// A step after a jump that no flow comes to is drawn grey, with its note
// beside it; the steps a path reaches stay black.
TEST(Flowchart, AStepNoPathReachesIsGreyWithANote) {
  const auto area = Area();
  // Step 2 jumps to 1, so step 1 flows back into itself and nothing gets past it. Steps 3, 4 and 5
  // are linked only among themselves and onward to step 1 or the end. Step 2 has no box, and the
  // end counts as reached in any program, so neither shows up in `grey`.
  const Flowchart chart =
      sheet::LayOutFlowchart(Program({"出力  1　ON", "飛べ→ 1へ", "出力  2　ON", "入力 ON  飛べ→ 1へ", "出力  3　ON"}), area);
  EXPECT_EQ(GeometryFaults(chart, area), "");
  std::vector<int> grey;
  for (const Box& b : chart.boxes)
    if (!b.reached) grey.push_back(b.step);
  EXPECT_EQ(grey, (std::vector<int>{3, 4, 5}));
  int notes = 0;
  for (const sheet::ChartText& t : chart.texts) {
    if (t.kind != sheet::TextKind::kNote) continue;
    ++notes;
    EXPECT_EQ(t.text, sheet::kUnreachedNote);
    EXPECT_TRUE(t.grey);
  }
  EXPECT_EQ(notes, 3);
  // An arrow takes its colour from the box it leaves, not the one it ends on: the branch from step
  // 4 back to step 1 is grey although step 1 is black.
  for (const Arrow& a : chart.arrows) EXPECT_EQ(a.reached, chart.boxes[static_cast<std::size_t>(BoxAt(chart, a.points.front()))].reached);
  EXPECT_TRUE(BoxOfStep(chart, 1).reached);
}

}  // namespace
