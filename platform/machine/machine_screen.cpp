// The screen calls: thin calls into the text and graphics planes.
#include "platform/machine/machine.h"
#include "platform/machine/machine_internal.h"

namespace platform {

using namespace internal;

// ---- text plane -----------------------------------------------------------

void Machine::Locate(int row, int col) {
  // Boundary comes first in the calls that change the screen, before the plane is touched. The
  // const readers, such as TextColor and CursorRow, do without it.
  Boundary(*core_);
  TextLocate(core_->text, row, col);
}

void Machine::Color(int colour) {
  Boundary(*core_);
  // Only the stored colour changes here and no cell does, so dirty stays as it is.
  core_->text.colour = colour;
}

// Reads the stored state directly, with no Boundary call and no effect on dirty.
int Machine::TextColor() const { return core_->text.colour; }

void Machine::Print(std::string_view sjis) {
  Boundary(*core_);
  TextPrint(core_->text, sjis);
  core_->dirty = true;
}

// Text and line end share one Boundary call, so this is not quite the same as Print followed by a
// second call for the new line.
void Machine::PrintLine(std::string_view sjis) {
  Boundary(*core_);
  TextPrint(core_->text, sjis);
  TextNewLine(core_->text);
  core_->dirty = true;
}

void Machine::PrintZone() {
  Boundary(*core_);
  TextPrintZone(core_->text);
  core_->dirty = true;
}

void Machine::PrintAt(int row, int col, int colour, std::string_view sjis) {
  Boundary(*core_);
  TextLocate(core_->text, row, col);
  // The colour is set before the text goes out and is not put back here, so it also holds for
  // later Print calls. Callers that need the old one read TextColor first.
  core_->text.colour = colour;
  TextPrint(core_->text, sjis);
  core_->dirty = true;
}

void Machine::TextWindow(int top, int bottom) {
  Boundary(*core_);
  // The limits land in text.top and text.bottom, where WindowTop and WindowBottom read them back.
  TextSetWindow(core_->text, top, bottom);
}

int Machine::WindowTop() const { return core_->text.top; }
int Machine::WindowBottom() const { return core_->text.bottom; }

void Machine::ClearText() {
  Boundary(*core_);
  // Clears by the window, while ClearScreen clears the whole text plane. The graphics plane is
  // left alone.
  TextClearWindow(core_->text);
  core_->dirty = true;
}

void Machine::ClearGraphics(int colour) {
  Boundary(*core_);
  GClear(core_->graphics, colour);
  core_->dirty = true;
}

void Machine::ClearScreen() {
  Boundary(*core_);
  TextClearAll(core_->text);
  // Both planes are cleared, the graphics always to colour 0. ClearGraphics is the call that takes
  // another colour.
  GClear(core_->graphics, 0);
  core_->dirty = true;
}

void Machine::ShowCursor(bool on) {
  Boundary(*core_);
  core_->text.cursor_on = on;
  core_->dirty = true;
}

int Machine::CursorRow() const { return core_->text.row; }
int Machine::CursorCol() const { return core_->text.col; }

std::string Machine::TextAt(int row, int col, int len) const { return TextRowBytes(core_->text, row, col, len); }

int Machine::ColorAt(int row, int col) const {
  // Rows and columns count from 1, and the check comes before the cell is looked up. Row 0 or
  // column kTextCols + 1 gives -1, while row 1, column 1 is the first valid cell.
  if (row < 1 || row > kTextRows || col < 1 || col > kTextCols) return -1;
  return core_->text.At(row, col).colour;
}

// ---- graphics plane -------------------------------------------------------

void Machine::FillBox(int x1, int y1, int x2, int y2, int colour) {
  Boundary(*core_);
  GFillBox(core_->graphics, x1, y1, x2, y2, colour);
  core_->dirty = true;
}

void Machine::Box(int x1, int y1, int x2, int y2, int colour) {
  Boundary(*core_);
  GBox(core_->graphics, x1, y1, x2, y2, colour);
  core_->dirty = true;
}

void Machine::Line(double x1, double y1, double x2, double y2, int colour) {
  Boundary(*core_);
  GLine(core_->graphics, x1, y1, x2, y2, colour);
  core_->dirty = true;
}

void Machine::LineTo(double x, double y, int colour) {
  Boundary(*core_);
  // The line starts at the plane's last point, so its place depends on the graphics calls made
  // before it.
  GLine(core_->graphics, core_->graphics.last_x, core_->graphics.last_y, x, y, colour);
  core_->dirty = true;
}

void Machine::LineStep(double dx, double dy, int colour) {
  Boundary(*core_);
  GraphicsPlane& g = core_->graphics;
  // Both ends come from the last point. With that at (10, 20), a step of (5, -3) draws from (10,
  // 20) to (15, 17).
  GLine(g, g.last_x, g.last_y, g.last_x + dx, g.last_y + dy, colour);
  core_->dirty = true;
}

void Machine::PSet(double x, double y, int colour) {
  Boundary(*core_);
  GPSet(core_->graphics, x, y, colour);
  core_->dirty = true;
}

void Machine::PSetStep(double dx, double dy, int colour) {
  Boundary(*core_);
  GraphicsPlane& g = core_->graphics;
  // The step is an offset from the last point, not a position: from (10, 20), a step of (2, 2)
  // sets (12, 22).
  GPSet(g, g.last_x + dx, g.last_y + dy, colour);
  core_->dirty = true;
}

double Machine::LastX() const { return core_->graphics.last_x; }
double Machine::LastY() const { return core_->graphics.last_y; }

void Machine::Circle(double cx, double cy, double r, int colour) {
  Boundary(*core_);
  GCircle(core_->graphics, cx, cy, r, colour);
  core_->dirty = true;
}

void Machine::Paint(int x, int y, int fill, int border) {
  Boundary(*core_);
  GPaint(core_->graphics, x, y, fill, border);
  core_->dirty = true;
}

int Machine::Point(int x, int y) const { return core_->graphics.At(x, y); }

}  // namespace platform
