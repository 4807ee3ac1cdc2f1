#include "tools/sheet/flowchart.h"

#include <algorithm>
#include <optional>

#include "common/sjis.h"

namespace sheet {

namespace {

constexpr int kEnd = 21;  // the node of the end terminal

struct Edge {
  int to = kEnd;  // a step, or kEnd
  std::string label;
};

struct Node {
  int step = 0;  // 0 = start, kEnd = end
  Shape shape = Shape::kProcess;
  std::string label;
  std::vector<Edge> edges;  // the flow to the next step first
};

// Label columns as the screen shows them: a full-width character takes two.
int Columns(const std::string& sjis_text) { return static_cast<int>(sjis_text.size()); }

int Target(const std::string& text, int pos) { return static_cast<int>(FieldValue(text, pos, 2)); }

// Which steps are boxes: every step that is not empty and not a jump, and
// the jumps of a loop of jumps only (it has no other box to go to).
std::vector<bool> BoxedSteps(const StepTexts& steps) {
  std::vector<bool> boxed(22, false);
  for (int k = 1; k <= 20; ++k) {
    const StepKind kind = KindOf(steps[k]);
    boxed[k] = kind != StepKind::kEmpty && kind != StepKind::kJump;
  }
  for (int k = 1; k <= 20; ++k) {
    if (KindOf(steps[k]) != StepKind::kJump) continue;
    int at = k;
    for (int hops = 0; hops <= 20; ++hops) {
      at = Target(steps[at], 7);
      if (at < 1 || at > 20 || KindOf(steps[at]) != StepKind::kJump) break;
      if (at == k) {
        boxed[k] = true;
        break;
      }
    }
  }
  return boxed;
}

// Where flow that goes to step t really arrives: past jumps, at a box or the end.
int Resolve(const StepTexts& steps, const std::vector<bool>& boxed, int t) {
  for (int hops = 0; hops <= 21; ++hops) {
    if (t < 1 || t > 20) return kEnd;  // beyond step 20, or step 0 (always empty)
    if (boxed[t]) return t;
    if (KindOf(steps[t]) != StepKind::kJump) return kEnd;  // an empty step ends the run
    t = Target(steps[t], 7);
  }
  return kEnd;
}

std::vector<Node> Nodes(const StepTexts& steps) {
  const std::vector<bool> boxed = BoxedSteps(steps);
  std::vector<Node> nodes;
  nodes.push_back({0, Shape::kTerminal, kStartLabel, {{Resolve(steps, boxed, 1), ""}}});
  for (int k = 1; k <= 20; ++k) {
    if (!boxed[k]) continue;
    const std::string& text = steps[k];
    Node n{k, Shape::kProcess, sjis::Utf8(text), {}};
    const int next = Resolve(steps, boxed, k + 1);
    switch (KindOf(text)) {
      case StepKind::kMyCommand:
        n.shape = Shape::kPredefined;
        n.edges = {{next, ""}};
        break;
      case StepKind::kCounter:
        n.edges = {{next, ""},
                   {Resolve(steps, boxed, Target(text, 16)),
                    std::to_string(static_cast<int>(FieldValue(text, 6, 2))) + "回"}};
        break;
      case StepKind::kDigitalInput: {
        const bool off = FieldBytes(text, 6, 2) == "OF";
        n.shape = Shape::kDecision;
        n.edges = {{next, off ? "ON" : "OFF"}, {Resolve(steps, boxed, Target(text, 16)), off ? "OFF" : "ON"}};
        break;
      }
      case StepKind::kAnalogInput: {
        const bool above = FieldBytes(text, 9, 4) == sjis::Sjis(u8"以上");
        n.shape = Shape::kDecision;
        n.edges = {{next, above ? "未満" : "以上"}, {Resolve(steps, boxed, Target(text, 19)), above ? "以上" : "未満"}};
        break;
      }
      case StepKind::kJump:  // a loop of jumps only
        n.edges = {{Resolve(steps, boxed, Target(text, 7)), ""}};
        break;
      case StepKind::kUnrecognised:  // the run ends at it
        n.edges = {{kEnd, ""}};
        break;
      default:
        n.edges = {{next, ""}};
        break;
    }
    nodes.push_back(std::move(n));
  }
  nodes.push_back({kEnd, Shape::kTerminal, kEndLabel, {}});
  return nodes;
}

struct Lane {
  double from = 0, to = 0;  // the vertical span it is taken for
};

// The first lane on one side whose spans do not meet [from, to].
int TakeLane(std::vector<std::vector<Lane>>& lanes, double from, double to, double pad) {
  for (std::size_t i = 0;; ++i) {
    if (i == lanes.size()) lanes.emplace_back();
    const bool free = std::none_of(lanes[i].begin(), lanes[i].end(),
                                   [&](const Lane& l) { return l.from < to + pad && from < l.to + pad; });
    if (free) {
      lanes[i].push_back({from, to});
      return static_cast<int>(i);
    }
  }
}

}  // namespace

Flowchart LayOutFlowchart(const StepTexts& steps, ChartArea area) {
  const std::vector<Node> nodes = Nodes(steps);
  const std::size_t n = nodes.size();
  int label_columns = 8;
  for (const Node& node : nodes)
    if (node.step != 0 && node.step != kEnd) label_columns = std::max(label_columns, Columns(steps[node.step]));

  // Sizes at font size 1, then scaled so that the column fits the area.
  const double ruby = area.ruby ? 0.6 : 0;
  auto height_of = [&](Shape s) { return (s == Shape::kDecision ? 2.6 : 1.9) + ruby; };
  const double gap = 1.9;
  double total = 0;
  for (const Node& node : nodes) total += height_of(node.shape) + gap;
  total -= gap;
  const double font = std::min(area.font, area.height / total * 0.999);  // a hair inside the area

  const double text_w = label_columns * 0.5 * font;
  const double process_w = text_w + 2 * font;
  const double decision_w = text_w * 1.9 + 2 * font;
  const double terminal_w = 6 * font;
  const double column_half = std::max(process_w, decision_w) / 2;
  const double cx = area.left + area.width / 2;

  Flowchart chart;
  std::vector<int> row_of(22, -1);
  double y = area.top;
  for (std::size_t i = 0; i < n; ++i) {
    const Node& node = nodes[i];
    Box b;
    b.shape = node.shape;
    b.h = height_of(node.shape) * font;
    b.w = node.shape == Shape::kTerminal ? terminal_w : node.shape == Shape::kDecision ? decision_w : process_w;
    b.x = cx - b.w / 2;
    b.y = y;
    b.label = node.label;
    b.step = node.step == kEnd ? 0 : node.step;
    y += b.h + gap * font;
    row_of[static_cast<std::size_t>(node.step)] = static_cast<int>(i);
    chart.boxes.push_back(std::move(b));
  }

  const double lane_gap = std::max(4.0, 0.8 * font);
  const double margin = 1.2 * font;
  std::vector<std::vector<Lane>> left_lanes, right_lanes;
  struct Routed {
    std::size_t from;
    std::size_t to;
    const Edge* edge;
    bool left;
  };
  std::vector<Routed> routed;
  for (std::size_t i = 0; i < n; ++i) {
    bool straight_taken = false;
    bool right_taken = false;
    for (const Edge& e : nodes[i].edges) {
      const auto to = static_cast<std::size_t>(row_of[static_cast<std::size_t>(e.to)]);
      if (to == i + 1 && !straight_taken) {
        straight_taken = true;
        const Box& a = chart.boxes[i];
        const Box& b = chart.boxes[to];
        Arrow arrow{{{cx, a.y + a.h}, {cx, b.y}}, e.label, {cx + 0.4 * font, a.y + a.h + 0.9 * font}};
        chart.arrows.push_back(std::move(arrow));
        continue;
      }
      // Back flow on the left; forward flow on the right, unless the box
      // already sends a flow line there (a decision with both branches far).
      bool left = to <= i;
      if (!left && right_taken) left = true;
      if (!left) right_taken = true;
      routed.push_back({i, to, &e, left});
    }
  }
  // Shorter flow lines take the lanes nearer the column.
  auto span = [&](const Routed& r) {
    const Box& a = chart.boxes[r.from];
    const Box& b = chart.boxes[r.to];
    const double exit_y = a.y + a.h / 2;
    const double join_y = b.y - gap * font / 2;
    return std::pair{std::min(exit_y, join_y), std::max(exit_y, join_y)};
  };
  std::stable_sort(routed.begin(), routed.end(), [&](const Routed& p, const Routed& q) {
    const auto [p0, p1] = span(p);
    const auto [q0, q1] = span(q);
    return p1 - p0 < q1 - q0;
  });
  for (const Routed& r : routed) {
    const Box& a = chart.boxes[r.from];
    const Box& b = chart.boxes[r.to];
    const auto [low, high] = span(r);
    const int lane = TakeLane(r.left ? left_lanes : right_lanes, low, high, 0.3 * font);
    const double side = r.left ? -1 : 1;
    const double lane_x = cx + side * (column_half + margin + lane * lane_gap);
    const double exit_x = cx + side * a.w / 2;
    const double exit_y = a.y + a.h / 2;
    const double join_y = b.y - gap * font / 2;
    Arrow arrow;
    arrow.points = {{exit_x, exit_y}, {lane_x, exit_y}, {lane_x, join_y}, {cx, join_y}, {cx, b.y}};
    arrow.label = r.edge->label;
    const double label_w = static_cast<double>(sjis::Sjis(arrow.label).size()) * 0.5 * font * 0.8;
    // Left of the column the label goes under its line, clear of the step number.
    // Readings stand over a label: under the line they need its room too.
    arrow.label_at = r.left ? Point{exit_x - 0.3 * font - label_w, exit_y + (area.ruby ? 1.4 : 0.9) * font}
                            : Point{exit_x + 0.3 * font, exit_y - 0.3 * font};
    chart.arrows.push_back(std::move(arrow));
  }
  return chart;
}

}  // namespace sheet
