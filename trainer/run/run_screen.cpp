/*
 * Draws a run's picture over the listing: lamps, wires, volt meter, step bars, progress and
 * headings. The Uses flags decide which inputs and outputs appear, so ScanStepKinds has to run
 * before DrawRunPanel. The panel is laid at each RunStart; after that the step routines repaint
 * single lamps, wires and readings on top of it. Values come from the Trainer as last read, and
 * nothing here reads a port.
 */
#include "trainer/run/run_screen.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/text/number_text.h"
#include "platform/text/sjis.h"
#include "trainer/run/ports.h"
#include "trainer/shell/screen_helpers.h"

namespace {

// Palette numbers. Red, 4, is written out where the meter and the refusal box use it.
constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kCyan = 3;
constexpr int kYellow = 6;
constexpr int kWhite = 7;

constexpr int kProgressCol = 53;
constexpr int kReadingRow = 19;
constexpr int kReadingCol = 74;

// Input side of the panel.
constexpr int kLampX = 598;
constexpr int kLampY = 192;
// 598 - 22 = 576, so the lamp's left edge is where FlashDigitalWire's line ends.
constexpr int kLampR = 22;

const std::string& InputLabel() {
  static const std::string k = sjis::Sjis(u8"入力");
  return k;
}

void DrawInputBus(platform::Machine& m) {
  m.FillBox(481, 128, 489, 271, kBlue);
  m.PrintAt(13, 63, kWhite, InputLabel());
}

// Both headings of a call share this text, so the return changes only the colours. The trailing
// spaces wipe the end of a longer earlier heading.
std::string CalledHeadingText(const Trainer& t, std::string_view called_name) {
  static const std::string kHead = sjis::Sjis(u8"      ﾌﾟﾛｸﾞﾗﾑ  ") + "  ";
  static const std::string kArrow = sjis::Sjis(u8" → ");
  return kHead + t.ProgramName + kArrow + std::string(called_name) + "         ";
}

}  // namespace

// Lamps sit 32 pixels apart (n = 1 at y 42, n = 8 at 266) while their wires meet the bus 10 apart,
// at 150 to 220. The wires stop at x 148, just left of the bus.
void DrawOutputLamp(Trainer& t, platform::Machine& m, int n, int line_colour, int fill_colour) {
  if (!t.UsesOutputs) return;
  const int y = 32 * n + 10;
  m.Circle(29, y, 10, line_colour);
  // The fill is bounded by line_colour, so the circle has to be drawn in that colour first.
  m.Paint(30, y, fill_colour, line_colour);
  m.Line(39, y, 42, y, line_colour);
  m.PrintAt(2 * n + 1, 1, kWhite, NumberText(n));
  m.Line(42, y, 96, 10 * n + 140, line_colour);
  m.Line(96, 10 * n + 140, 148, 10 * n + 140, line_colour);
}

void DrawDigitalLamp(Trainer& t, platform::Machine& m) {
  m.Circle(kLampX, kLampY, kLampR, kBlue);
  m.Paint(kLampX, kLampY, t.DigitalInput != 0 ? kYellow : kBlack, kBlue);
}

// Narrowed to float first, so the digits are those of a single-precision value. The width of 4 is
// a minimum.
std::string VoltsText(double volts) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%4.2f", static_cast<double>(static_cast<float>(volts)));
  return buf;
}

void ShowReading(platform::Machine& m, double volts) {
  m.Locate(kReadingRow, kReadingCol);
  m.Color(kYellow);
  m.PrintLine(VoltsText(volts));
}

void ShowDigitalInput(Trainer& t, platform::Machine& m) {
  if (t.UsesDigitalInput) DrawDigitalLamp(t, m);
}

// The figure comes from AdRaw and the bar from the limited AdVolts, so the two can differ.
void ShowAnalogInput(Trainer& t, platform::Machine& m) {
  if (!t.UsesAnalogInput) return;
  ShowReading(m, ReadingVolts(t));
  DrawMeter(t, m);
}

void DrawMeter(Trainer& t, platform::Machine& m) {
  // 48 pixels a volt, 0 V at pixel row 278.
  const int h = static_cast<int>(std::lround(278 - 48 * t.AdVolts));
  // Black clears down to row h, then red fills from h, so a falling value leaves no old bar
  // behind. 2.5 V gives h = 158; at 0 V one red line stays on row 278, and at 5 V red also covers
  // the frame's top row, 38.
  m.Box(586, 38, 596, 279, kBlue);
  m.FillBox(587, 39, 595, h, kBlack);
  m.FillBox(587, h, 595, 278, 4);
}

void FlashDigitalWire(platform::Machine& m, int colour) {
  m.Line(490, 192, 576, 192, colour);
  platform::WaitRetraces(m, 3);
}

// Shares the stretch from x 490 to 544 on row 192 with the digital wire, so a flash of either
// colours that part of both.
void FlashAnalogWire(Trainer& t, platform::Machine& m, int colour) {
  if (!t.UsesAnalogInput) return;
  m.Line(544, 192, 490, 192, colour);
  m.Line(544, 192, 544, 298, colour);
  m.Line(544, 298, 576, 298, colour);
  platform::WaitRetraces(m, 3);
}

void DrawRunPanel(Trainer& t, platform::Machine& m) {
  static const std::string kOutputLabel = sjis::Sjis(u8"出力");
  // Lamps are drawn dark here whatever OutputState holds; KeepOutputPanel keeps lit ones from
  // being painted over.
  if (!t.KeepOutputPanel && t.UsesOutputs) {
    for (int n = 1; n <= 8; ++n) DrawOutputLamp(t, m, n, kBlue, kBlack);
    m.FillBox(149, 96, 158, 288, kBlue);
    m.PrintAt(9, 14, kWhite, kOutputLabel);
  }
  if (t.UsesAnalogInput) {
    m.FillBox(481, 128, 489, 271, kBlue);
    // One row taller than DrawMeter's frame, so its top line at row 37 survives a full-scale bar.
    m.Box(586, 37, 596, 279, kBlue);
    // Three text rows a volt match the meter's 48 pixels: 0.0 on row 18, 5.0 on row 3.
    for (int i = 0; i <= 5; ++i) m.PrintAt(18 - 3 * i, 76, kWhite, std::to_string(i) + ".0");
    FlashAnalogWire(t, m, kBlue);
    m.PrintAt(13, 63, kWhite, InputLabel());
    m.PrintAt(19, 79, kWhite, "V");
  }
  if (t.UsesDigitalInput) {
    DrawInputBus(m);
    DrawDigitalLamp(t, m);
    FlashDigitalWire(m, kBlue);
  }
}

void RedrawStepRows(Trainer& t, platform::Machine& m) {
  static const std::string kClear = ":" + std::string(14, ' ') + sjis::Sjis(u8"　　") + std::string(12, ' ');
  for (int i = 1; i <= 20; ++i) {
    m.PrintAt(i + 2, 25, kBlack, NumberText(i));
    // Wiped before the step is printed, since a shorter text would leave the end of the previous
    // program's step.
    m.PrintAt(i + 2, 28, kBlack, kClear);
    m.PrintAt(i + 2, 29, kBlack, t.Steps[i]);
  }
}

void CalledHeading(Trainer& t, platform::Machine& m, std::string_view called_name) {
  m.FillBox(160, 0, 480, 14, kCyan);
  m.PrintAt(1, 20, kBlack, CalledHeadingText(t, called_name));
}

void ReturnHeading(Trainer& t, platform::Machine& m, std::string_view called_name) {
  m.FillBox(160, 0, 480, 14, kBlue);
  m.PrintAt(1, 20, kWhite, CalledHeadingText(t, called_name));
}

void NormalHeading(Trainer& t, platform::Machine& m) {
  static const std::string kHead = sjis::Sjis(u8"      ﾌﾟﾛｸﾞﾗﾑ    ") + "    ";
  m.FillBox(160, 0, 481, 14, kBlue);
  m.PrintAt(1, 20, kWhite, kHead + t.ProgramName + "             ");
}

// PaintBar24 takes one less than the text row. The first pass of StepLoop calls this with step 0,
// which is the start message's bar.
void MarkStep(platform::Machine& m, int step, int colour) { PaintBar24(m, 7, step + 1, colour); }

void ShowStartMessage(platform::Machine& m) {
  static const std::string k = sjis::Sjis(u8" プログラムスタート ");
  PaintBar24(m, 7, 1, kYellow);
  m.PrintAt(2, 29, kBlack, k);
}

void ClearStartMessage(platform::Machine& m) {
  m.PrintAt(2, 28, kBlack, std::string(23, ' '));
  PaintBar24(m, 7, 1, kWhite);
}

// The trailing spaces cover the text of the step on whose row the message lands.
void ShowEndMessage(platform::Machine& m, int step) {
  static const std::string k = sjis::Sjis(u8" プログラム終了") + std::string(16, ' ');
  PaintBar24(m, 7, step + 1, kYellow);
  m.PrintAt(step + 2, 29, kBlack, k);
}

void ShowProgress(platform::Machine& m, int step, int colour, std::string_view text) {
  m.PrintAt(step + 2, kProgressCol, colour, text);
}

// Wipes 8 columns; a longer progress text would leave its end behind.
void ClearProgress(platform::Machine& m, int step) { m.PrintAt(step + 2, kProgressCol, kBlack, std::string(8, ' ')); }

void ShowRefusal(platform::Machine& m, std::string_view reason) {
  // The look of the trainer's own error box (the disk-missing box).
  static const std::string kPressKey = sjis::Sjis(u8"          何かキーを押す。          ");
  m.Tone(100, 1);
  m.FillBox(152, 192, 488, 256, 4);
  // Filling the box does not remove the listing's characters, so spaces blank them: columns 20 to
  // 61 of rows 13 to 16, the same area as the box.
  for (int row = 13; row <= 16; ++row) m.PrintAt(row, 20, kWhite, std::string(42, ' '));
  m.PrintAt(14, 21, kWhite, reason);
  m.PrintAt(15, 21, kYellow, kPressKey);
  // Returns with the box still on the screen.
  m.WaitKey();
}
