#include "tools/sheet/flowchart.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/text/sjis.h"
#include "tools/sheet/ruby.h"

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

int Target(StepKind kind, const std::string& text) { return static_cast<int>(JumpTarget(kind, text)); }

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
      at = Target(StepKind::kJump, steps[at]);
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
    t = Target(StepKind::kJump, steps[t]);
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
                   {Resolve(steps, boxed, Target(StepKind::kCounter, text)),
                    std::to_string(static_cast<int>(CounterCount(text))) + "回"}};
        break;
      case StepKind::kDigitalInput: {
        const bool off = InputWantsOff(text);
        n.shape = Shape::kDecision;
        n.edges = {{next, off ? "ON" : "OFF"}, {Resolve(steps, boxed, Target(StepKind::kDigitalInput, text)), off ? "OFF" : "ON"}};
        break;
      }
      case StepKind::kAnalogInput: {
        const bool above = AdTestOf(text) == AdTest::kAtLeast;
        n.shape = Shape::kDecision;
        n.edges = {{next, above ? "未満" : "以上"}, {Resolve(steps, boxed, Target(StepKind::kAnalogInput, text)), above ? "以上" : "未満"}};
        break;
      }
      case StepKind::kJump:  // a loop of jumps only
        n.edges = {{Resolve(steps, boxed, Target(StepKind::kJump, text)), ""}};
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

// Every node a path from the start comes to.
std::vector<bool> ReachedNodes(const std::vector<Node>& nodes) {
  std::vector<bool> reached(22, false);
  std::vector<int> todo = {0};
  reached[0] = true;
  while (!todo.empty()) {
    const int at = todo.back();
    todo.pop_back();
    for (const Node& n : nodes) {
      if (n.step != at) continue;
      for (const Edge& e : n.edges) {
        if (!reached[static_cast<std::size_t>(e.to)]) {
          reached[static_cast<std::size_t>(e.to)] = true;
          todo.push_back(e.to);
        }
      }
    }
  }
  return reached;
}

// Text above and below its baseline, in parts of its size; readings stand over it.
constexpr double kAscent = 0.9, kRubyAscent = 1.45, kDescent = 0.2;
constexpr double kBranchSize = 0.8, kNumberSize = 0.75, kNoteSize = 0.7;  // of the chart's font

// The sizes of one layout, all in points.
struct Metrics {
  double font = 0;
  bool ruby = false;
  double pad = 0;         // between a text and what it stands beside
  double gap = 0;         // between two boxes
  double join_above = 0;  // how far above its target box a side flow joins
  double process_w = 0, decision_w = 0, terminal_w = 0;
  double column_half = 0;  // half the widest box
  double margin = 0;       // from the column to the first lane: room for a branch label
  double lane_gap = 0;
  double cx = 0;
  double HeightOf(Shape s) const { return ((s == Shape::kDecision ? 2.6 : 1.9) + (ruby ? 0.6 : 0)) * font; }
};

struct TextMeasure {
  const ChartArea& area;
  double Width(const std::string& utf8, double size) const {
    if (area.text_width) return area.text_width(utf8, size);
    double w = 0;  // a half-width character at most 0.65 of the size, any other 1
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      const auto c = static_cast<unsigned char>(utf8[i]);
      if (c < 0x80) w += 0.65;
      else if (c >= 0xC0) w += utf8.compare(i, 3, "\xEF\xBD") == 0 || utf8.compare(i, 3, "\xEF\xBE") == 0 ? 0.65 : 1.0;
    }
    return w * size;
  }
  // What a text with its left end at `at` on its baseline covers.
  Rect Cover(const std::string& utf8, double size, Point at, bool ruby) const {
    Rect r{at.x, at.y - kAscent * size, at.x + Width(utf8, size), at.y + kDescent * size};
    if (!ruby) return r;
    for (const RubyWord& w : RubyWords(utf8)) {
      const double mid = at.x + (Width(utf8.substr(0, w.begin), size) + Width(utf8.substr(0, w.end), size)) / 2;
      const double half = Width(w.reading, size * 0.5) / 2;
      r.x0 = std::min(r.x0, mid - half);
      r.x1 = std::max(r.x1, mid + half);
      r.y0 = std::min(r.y0, at.y - kRubyAscent * size);
    }
    return r;
  }
  double Height(double size, bool ruby) const { return ((ruby ? kRubyAscent : kAscent) + kDescent) * size; }
};

Metrics Measure(const std::vector<Node>& nodes, const StepTexts& steps, const ChartArea& area, double font,
                const TextMeasure& measure) {
  Metrics m;
  m.font = font;
  m.ruby = area.ruby;
  m.pad = 0.12 * font;
  // A branch label stands between a decision and the flow line joining the next box.
  const double label_h = measure.Height(kBranchSize * font, area.ruby);
  m.gap = std::max(1.9 * font, (label_h + 2 * m.pad) / 0.6);
  m.join_above = 0.4 * m.gap;
  int label_columns = 8;
  double widest_branch = 0;
  for (const Node& node : nodes) {
    if (node.step != 0 && node.step != kEnd) label_columns = std::max(label_columns, Columns(steps[node.step]));
    for (const Edge& e : node.edges) widest_branch = std::max(widest_branch, measure.Cover(e.label, kBranchSize * font, {}, area.ruby).x1);
  }
  const double text_w = label_columns * 0.5 * font;
  m.process_w = text_w + 2 * font;
  m.decision_w = text_w * 1.9 + 2 * font;
  m.terminal_w = 6 * font;
  m.column_half = std::max(m.process_w, m.decision_w) / 2;
  m.margin = std::max(1.2 * font, widest_branch + 3 * m.pad);
  m.lane_gap = std::max(4.0, 0.8 * font);
  m.cx = area.left + area.width / 2;
  return m;
}

// The boxes one under the other from the top of the area; row_of[step] is a step's box.
void StackBoxes(const std::vector<Node>& nodes, const std::vector<bool>& reached, const Metrics& m, double top,
                Flowchart& chart, std::vector<int>& row_of) {
  double y = top;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Node& node = nodes[i];
    Box b;
    b.shape = node.shape;
    b.h = m.HeightOf(node.shape);
    b.w = node.shape == Shape::kTerminal ? m.terminal_w : node.shape == Shape::kDecision ? m.decision_w : m.process_w;
    b.x = m.cx - b.w / 2;
    b.y = y;
    b.label = node.label;
    b.step = node.step == kEnd ? 0 : node.step;
    // The end stays black: a program that loops for ever still ends there with ESC.
    b.reached = node.step == kEnd || reached[static_cast<std::size_t>(node.step)];
    y += b.h + m.gap;
    row_of[static_cast<std::size_t>(node.step)] = static_cast<int>(i);
    chart.boxes.push_back(std::move(b));
  }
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

// Where a labelled flow line leaves its box: straight down, or to one side.
struct LabelPlace {
  std::size_t arrow = 0;
  int side = 0;  // 0 down, -1 left, +1 right
  Point exit;
};

// The flow lines: straight down to the next box, else out of a side of its
// own into a lane. Returns where each labelled line leaves its box.
std::vector<LabelPlace> RouteFlows(const std::vector<Node>& nodes, const Metrics& m, Flowchart& chart,
                                   const std::vector<int>& row_of) {
  struct Routed {
    std::size_t from;
    std::size_t to;
    const Edge* edge;
    int side;
  };
  std::vector<Routed> routed;
  std::vector<LabelPlace> places;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    bool straight_taken = false;
    int sides_taken = 0;  // bit 1 left, bit 2 right
    for (const Edge& e : nodes[i].edges) {
      const auto to = static_cast<std::size_t>(row_of[static_cast<std::size_t>(e.to)]);
      const Box& a = chart.boxes[i];
      if (to == i + 1 && !straight_taken) {
        straight_taken = true;
        chart.arrows.push_back({{{m.cx, a.y + a.h}, {m.cx, chart.boxes[to].y}}, e.label, a.reached});
        if (!e.label.empty()) places.push_back({chart.arrows.size() - 1, 0, {m.cx, a.y + a.h}});
        continue;
      }
      // Back flow on the left, forward flow on the right; a branch whose side
      // the other branch has taken goes out of the other side.
      int side = to <= i ? -1 : 1;
      if (sides_taken & (side < 0 ? 1 : 2)) side = -side;
      sides_taken |= side < 0 ? 1 : 2;
      routed.push_back({i, to, &e, side});
    }
  }
  // Shorter flow lines take the lanes nearer the column.
  auto span = [&](const Routed& r) {
    const Box& a = chart.boxes[r.from];
    const double exit_y = a.y + a.h / 2;
    const double join_y = chart.boxes[r.to].y - m.join_above;
    return std::pair{std::min(exit_y, join_y), std::max(exit_y, join_y)};
  };
  std::stable_sort(routed.begin(), routed.end(), [&](const Routed& p, const Routed& q) {
    const auto [p0, p1] = span(p);
    const auto [q0, q1] = span(q);
    return p1 - p0 < q1 - q0;
  });
  std::vector<std::vector<Lane>> left_lanes, right_lanes;
  for (const Routed& r : routed) {
    const Box& a = chart.boxes[r.from];
    const Box& b = chart.boxes[r.to];
    const auto [low, high] = span(r);
    const int lane = TakeLane(r.side < 0 ? left_lanes : right_lanes, low, high, 0.3 * m.font);
    const double lane_x = m.cx + r.side * (m.column_half + m.margin + lane * m.lane_gap);
    const Point exit{m.cx + r.side * a.w / 2, a.y + a.h / 2};
    const double join_y = b.y - m.join_above;
    chart.arrows.push_back({{exit, {lane_x, exit.y}, {lane_x, join_y}, {m.cx, join_y}, {m.cx, b.y}}, r.edge->label, a.reached});
    if (!r.edge->label.empty()) places.push_back({chart.arrows.size() - 1, r.side, exit});
  }
  return places;
}

bool Meets(const Rect& a, const Rect& b, double clear) {
  return a.x0 < b.x1 + clear && b.x0 < a.x1 + clear && a.y0 < b.y1 + clear && b.y0 < a.y1 + clear;
}

// What the chart's texts must keep clear of: boxes, flow lines, other texts.
struct Obstacles {
  const Flowchart& chart;
  const ChartArea& area;
  double clear;

  bool MeetsBox(const Rect& r, const Box& b) const {
    if (b.shape != Shape::kDecision) return Meets(r, {b.x, b.y, b.x + b.w, b.y + b.h}, clear);
    // The diamond: |x - cx| / (w/2) + |y - cy| / (h/2) <= 1 somewhere in the rectangle.
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    const double dx = std::max({0.0, r.x0 - cx, cx - r.x1});
    const double dy = std::max({0.0, r.y0 - cy, cy - r.y1});
    return dx / (b.w / 2 + clear) + dy / (b.h / 2 + clear) <= 1;
  }
  bool Free(const Rect& r) const {
    if (r.x0 < area.left || r.x1 > area.left + area.width || r.y0 < area.top || r.y1 > area.top + area.height) return false;
    for (const Box& b : chart.boxes)
      if (MeetsBox(r, b)) return false;
    for (const Arrow& a : chart.arrows)
      for (std::size_t k = 1; k < a.points.size(); ++k) {
        const Point& p = a.points[k - 1];
        const Point& q = a.points[k];
        if (Meets(r, {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)}, clear)) return false;
      }
    for (const ChartText& t : chart.texts)
      if (Meets(r, t.rect, clear)) return false;
    return true;
  }
};

// A text at the first of its places that is free; at the first place when none is.
void Place(Flowchart& chart, const Obstacles& free, const TextMeasure& measure, ChartText text,
           const std::vector<Point>& corners) {
  // `corners`: where the text's rectangle has its top left corner.
  const Rect shape = measure.Cover(text.text, text.size, {}, text.ruby);
  const auto at_corner = [&](Point c) { return Point{c.x - shape.x0, c.y - shape.y0}; };
  text.at = at_corner(corners.front());
  for (const Point& c : corners) {
    const Point at = at_corner(c);
    const Rect r{at.x + shape.x0, at.y + shape.y0, at.x + shape.x1, at.y + shape.y1};
    if (free.Free(r)) {
      text.at = at;
      break;
    }
  }
  text.rect = {text.at.x + shape.x0, text.at.y + shape.y0, text.at.x + shape.x1, text.at.y + shape.y1};
  chart.texts.push_back(std::move(text));
}

// The step numbers, the branch labels and the notes, each clear of everything else.
void PlaceTexts(const Metrics& m, const std::vector<LabelPlace>& places, const ChartArea& area,
                const TextMeasure& measure, Flowchart& chart) {
  const Obstacles free{chart, area, 0.05 * m.font};
  const double pad = m.pad;
  for (const Box& b : chart.boxes) {
    if (!b.step) continue;
    ChartText t{TextKind::kStepNumber, std::to_string(b.step), kNumberSize * m.font, {}, {}, false, !b.reached, -1};
    const Rect r = measure.Cover(t.text, t.size, {}, false);
    const double w = r.x1 - r.x0, h = r.y1 - r.y0;
    // A diamond leaves its rectangle's upper left corner empty; other boxes fill theirs.
    std::vector<Point> corners = {{b.x - pad - w, b.y}, {b.x - pad - w, b.y - pad - h}};
    if (b.shape == Shape::kDecision) corners.insert(corners.begin(), {b.x + pad, b.y + pad});
    Place(chart, free, measure, t, corners);
  }
  for (const LabelPlace& p : places) {
    const Arrow& arrow = chart.arrows[p.arrow];
    ChartText t{TextKind::kBranch, arrow.label, kBranchSize * m.font, {}, {}, area.ruby, !arrow.reached, static_cast<int>(p.arrow)};
    const Rect r = measure.Cover(t.text, t.size, {}, t.ruby);
    const double w = r.x1 - r.x0, h = r.y1 - r.y0;
    const Point e = p.exit;
    std::vector<Point> corners;
    if (p.side == 0) corners = {{e.x + pad, e.y + pad}, {e.x - pad - w, e.y + pad}};  // beside the line, under the box
    if (p.side > 0) corners = {{e.x + pad, e.y - pad - h}, {e.x + pad, e.y + pad}};   // over the line, else under it
    if (p.side < 0) corners = {{e.x - pad - w, e.y + pad}, {e.x - pad - w, e.y - pad - h}};  // under, clear of the number
    Place(chart, free, measure, t, corners);
  }
  for (const Box& b : chart.boxes) {
    if (b.reached) continue;
    ChartText t{TextKind::kNote, kUnreachedNote, kNoteSize * m.font, {}, {}, false, true, -1};
    const Rect r = measure.Cover(t.text, t.size, {}, false);
    const double w = r.x1 - r.x0, h = r.y1 - r.y0;
    const double mid = b.y + b.h / 2;
    Place(chart, free, measure, t,
          {{b.x + b.w + pad, b.y}, {b.x + b.w + pad, b.y + b.h - h}, {b.x - pad - w, b.y + b.h - h},
           {b.x + b.w + pad, mid - h / 2}, {m.cx + pad, b.y + b.h + pad}});
  }
}

// How far the chart reaches left and right of its column.
double Reach(const Flowchart& chart, double cx) {
  double reach = 0;
  for (const Arrow& a : chart.arrows)
    for (const Point& p : a.points) reach = std::max(reach, std::abs(p.x - cx));
  for (const ChartText& t : chart.texts) reach = std::max({reach, cx - t.rect.x0, t.rect.x1 - cx});
  return reach;
}

Flowchart LayOutAt(const std::vector<Node>& nodes, const std::vector<bool>& reached, const StepTexts& steps,
                   const ChartArea& area, double font) {
  const TextMeasure measure{area};
  const Metrics m = Measure(nodes, steps, area, font, measure);
  Flowchart chart;
  chart.font = font;
  std::vector<int> row_of(22, -1);
  StackBoxes(nodes, reached, m, area.top, chart, row_of);
  const std::vector<LabelPlace> places = RouteFlows(nodes, m, chart, row_of);
  PlaceTexts(m, places, area, measure, chart);
  return chart;
}

}  // namespace

Flowchart LayOutFlowchart(const StepTexts& steps, ChartArea area) {
  const std::vector<Node> nodes = Nodes(steps);
  const std::vector<bool> reached = ReachedNodes(nodes);
  // The font that fits the column into the area's height, a hair inside it...
  const TextMeasure measure{area};
  const Metrics unit = Measure(nodes, steps, area, 1, measure);
  double total = -unit.gap;
  for (const Node& node : nodes) total += unit.HeightOf(node.shape) + unit.gap;
  double font = std::min(area.font, area.height / total * 0.999);
  // ...and smaller still while the lanes and texts reach past its sides.
  Flowchart chart = LayOutAt(nodes, reached, steps, area, font);
  for (int tries = 0; tries < 8; ++tries) {
    const double reach = Reach(chart, area.left + area.width / 2);
    if (reach <= area.width / 2) break;
    font *= area.width / 2 / reach * 0.995;
    chart = LayOutAt(nodes, reached, steps, area, font);
  }
  return chart;
}

}  // namespace sheet
