/*
 * Sends the sheet as a stream of printer bytes: set-up, line pitch, a frame with date, time and
 * name, then the 20 numbered steps. A row with text prints both side bars first, goes back with a
 * bare carriage return and writes over them, so the right bar keeps its column whatever the length
 * of the text.
 */
#include "trainer/print/print_sheet.h"

#include "platform/text/sjis.h"
#include "trainer/print/printer_output.h"

namespace {

constexpr int kLinePitch = 16;

// The codes are Shift JIS, high byte first: 0x86B1 becomes 86 B1. One left, 14 middle and one
// right character make 32 bytes.
std::string Piece(std::uint16_t left, std::uint16_t middle, std::uint16_t right) {
  auto add = [](std::string& s, std::uint16_t code) {
    s += static_cast<char>(code >> 8);
    s += static_cast<char>(code & 0xFF);
  };
  std::string s;
  add(s, left);
  for (int i = 0; i < 14; ++i) add(s, middle);
  add(s, right);
  return s;
}

// A row inside the frame: the side bars, then the text over them from the left margin.
void FramedRowStart(platform::Machine& m) { PrintText(m, FrameSide() + "\r"); }

}  // namespace

const std::string& FrameTop() {
  static const std::string k = Piece(0x86B1, 0x86A3, 0x86B5);
  return k;
}
const std::string& FrameSide() {
  static const std::string k = Piece(0x86A5, 0x8140, 0x86A5);
  return k;
}
const std::string& FrameSeparator() {
  static const std::string k = Piece(0x86C2, 0x86A2, 0x86CA);
  return k;
}
const std::string& FrameBottom() {
  static const std::string k = Piece(0x86B9, 0x86A3, 0x86BD);
  return k;
}

void SendSheet(const Trainer& t, platform::Machine& m) {
  static const std::string kDateLabel = sjis::Sjis(u8" 印刷日時　：");
  static const std::string kTimeLabel = sjis::Sjis(u8" 印刷時間　：");
  static const std::string kNameLabel = sjis::Sjis(u8" 印刷ﾌｧｲﾙ ：");
  const std::string crlf = "\r\n";
  const std::string date = m.Date();
  const std::string time = m.TimeOfDay();

  m.PrinterSetup();
  PrinterLinePitch(m, kLinePitch);
  PrintText(m, std::string{kEsc, '>'});
  PrintText(m, FrameTop() + crlf);
  FramedRowStart(m);
  PrintText(m, kDateLabel);
  PrintText(m, date + crlf);
  PrintText(m, FrameSeparator() + crlf);
  FramedRowStart(m);
  PrintText(m, kTimeLabel);
  PrintText(m, time + crlf);
  PrintText(m, FrameSeparator() + crlf);
  FramedRowStart(m);
  PrintText(m, kNameLabel);
  PrintText(m, t.ProgramName + crlf);
  PrintText(m, FrameSeparator() + crlf);
  for (int i = 1; i <= 20; ++i) {
    FramedRowStart(m);
    // " 1 :" for lines 1 to 9, " 10:" from 10 on.
    const std::string number = std::to_string(i);
    // Both forms are four columns wide, so the steps line up.
    PrintText(m, " " + number + (i < 10 ? " :" : ":"));
    // This call ends the line itself, so no CR LF follows.
    PrintKanjiLine(m, t.Steps[i]);
  }
  PrintText(m, FrameSide() + crlf);
  PrintText(m, FrameBottom() + crlf);
}
