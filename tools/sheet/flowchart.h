#pragma once
// The flowchart of a program, drawn from its 20 steps with the symbols of
// JIS X 0121: terminals for the start and the end, processes for output
// and time steps, decisions for input tests, predefined processes for my
// commands. A jump step is no box: flow into it goes on to its target.
// Counters are processes whose back arrow carries the count.
//
// The boxes stand in one column in step order. Flow to the next box runs
// straight down; every other flow line leaves its box at the side, runs in
// a lane of its own beside the column (back flow on the left, forward flow
// on the right) and joins the flow above its target box. Lanes never pass
// through the column, so flow lines never cross a box. A decision sends
// each branch out at a point of its own (the bottom, the left or the right
// corner), and every text beside the lines (a branch's label, a step
// number, a note) is placed where it meets no other text, line or box.
#include <functional>
#include <string>
#include <vector>

#include "common/step_text.h"

namespace sheet {

struct Point {
  double x = 0;
  double y = 0;
};

struct Rect {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // y down
};

enum class Shape { kTerminal, kProcess, kDecision, kPredefined };

struct Box {
  Shape shape = Shape::kProcess;
  double x = 0, y = 0, w = 0, h = 0;  // the bounding rectangle, points, y down
  std::string label;                  // UTF-8, the step text as the screen shows it
  int step = 0;                       // 1..20; 0 for the start and the end
  bool reached = true;                // false: no path from the start comes here (drawn grey)
};

struct Arrow {
  std::vector<Point> points;  // a polyline; the head is at the last point
  std::string label;          // UTF-8 branch or count label, may be empty (its text is in `texts`)
  bool reached = true;        // false: it leaves a box no path comes to
};

enum class TextKind { kBranch, kStepNumber, kNote };

// A text beside the chart's lines.
struct ChartText {
  TextKind kind = TextKind::kBranch;
  std::string text;  // UTF-8
  double size = 0;   // points
  Point at;          // its left end, on its baseline
  Rect rect;         // what it covers, readings over it included
  bool ruby = false;
  bool grey = false;
  int arrow = -1;  // a branch label's flow line in `arrows`
};

struct Flowchart {
  double font = 0;  // the size of the boxes' labels
  std::vector<Box> boxes;
  std::vector<Arrow> arrows;
  std::vector<ChartText> texts;
};

// Where the chart may go, and the size of its text.
struct ChartArea {
  double left = 0, top = 0, width = 0, height = 0;
  double font = 9;     // label text size, shrunk when the chart would not fit
  bool ruby = false;   // room for readings over the labels
  // The advance of a UTF-8 text at a size; empty: a generous estimate.
  std::function<double(const std::string&, double)> text_width;
};

inline constexpr const char* kStartLabel = "はじめ";
inline constexpr const char* kEndLabel = "おわり";
inline constexpr const char* kUnreachedNote = "ここには来ない";

Flowchart LayOutFlowchart(const StepTexts& steps, ChartArea area);

}  // namespace sheet
