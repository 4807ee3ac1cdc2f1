#pragma once
// The interface board drawn beside the screen in the window: the output
// lamps of port 40h, the digital-input switch and the A/D knob; below the
// screen the timing chart of those signals, and beside it the teacher's
// controls of the machine clock. Layout, drawing and hit testing, in the
// window's logical pixels (no SDL here).
#include <optional>
#include <cstdint>
#include <vector>

#include "platform/machine/backend.h"
#include "platform/machine/composed_frame.h"

namespace platform::window {

inline constexpr int kBoardW = 160;
inline constexpr int kCanvasW = kScreenW + kBoardW;
inline constexpr int kChartH = 208;
inline constexpr int kCanvasH = kScreenH + kChartH;

// The whole window picture: 0xAARRGGBB per pixel, kCanvasW x kCanvasH.
using Canvas = std::vector<std::uint32_t>;

void DrawCanvas(const Frame& frame, const BoardState& board, Canvas& out);
// Parts of it, for a picture that changed only there: screen rows top..bottom
// (0..399), and the board beside and below the screen (the chart and the
// clock's controls too).
void DrawScreenRows(const Frame& frame, int top, int bottom, Canvas& out);
// Columns left..right of those rows only.
void DrawScreenArea(const Frame& frame, int top, int bottom, int left, int right, Canvas& out);
void DrawBoard(const BoardState& board, Canvas& out);
// The timing chart alone, in its strip under the screen (kChartTop..).
inline constexpr int kChartTop = kScreenH;
void DrawChart(const BoardState& board, Canvas& out);

// The picture kept up to date frame by frame: only what differs from the
// frame and board drawn last is drawn again (the screen rows that differ, in
// the bands the frame says were composed anew; the chart strip alone when
// only the chart moved on; else the board and the chart), and rectangles
// around what changed are put in `changed`, for a display that is sent only
// them: each run of changed rows gives one, as wide as its changed columns
// (an animation changes a small part of a few rows; a chart's step, the rows
// of the signals that changed in its span). The frame's bands it did not
// compose anew (Frame::redone) are taken as they were drawn: every composed
// frame is passed here.
struct CanvasRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const CanvasRect&) const = default;
};
struct LiveCanvas {
  Canvas canvas;
  Frame frame;
  BoardState board;
  bool drawn = false;
  Canvas strip;  // the chart drawn aside (its strip only), to find the rows that differ
};
void UpdateCanvas(LiveCanvas& live, const Frame& frame, const BoardState& board, std::vector<CanvasRect>& changed);
// Whether `board` and `was` differ at most in the chart's span (the chart
// moved on by a step, nothing else on the board changed).
bool OnlyChartDiffers(const BoardState& board, const BoardState& was);

enum class BoardPart { kNone, kSwitch, kKnob, kPlug };
BoardPart BoardPartAt(int x, int y);
// The knob value for a pointer at canvas column x (held to 0..255).
int KnobValueAt(int x);
// The event of the clock's and the chart's buttons at (x, y), if one is there.
std::optional<HostEvent> ControlAt(int x, int y);

}  // namespace platform::window
