// The I/O bus: outputs, digital input, the AD232 behind the 8251, printer.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/machine/machine_core.h"
#include "platform/machine/ports.h"
#include "platform/testkit/headless_machine.h"

namespace {

using platform::Machine;

std::unique_ptr<Machine> Headless(const std::string& keys = "WAIT 100000", std::map<std::string, std::string> env = {}) {
  platform::testing::HeadlessOptions o;
  o.keys = keys;
  o.env = std::move(env);
  return platform::testing::MakeHeadlessMachine(o);
}

// The trainer's conversion: 2, 8, then per bit { read, 10, 8 }.
int Convert(Machine& m) {
  // 2 is DTR on with break off and latches the value. The 8 then drops DTR, so that the first 10
  // in the loop is a rising edge.
  m.Out(0x32, 2);
  m.Out(0x32, 8);
  int raw = 0;
  for (int w = 1; w <= 128; w <<= 1) {
    // DSR is bit 7, so a reading below 128 means it is clear, which stands for a 1. For 77 the
    // weights 1, 4, 8 and 64 are added.
    if (m.In(0x32) < 128) raw += w;
    // The clock pulse follows the read, because bit 0 is already there after the latch; pulsing
    // first would lose it.
    m.Out(0x32, 10);
    m.Out(0x32, 8);
  }
  return raw;
}

TEST(Ports, TheConverterSendsItsValueLeastSignificantBitFirstOnDsr) {
  // Value 1: the eight status reads are DSR clear, then set seven times.
  platform::Ad232 ad;
  platform::BoardState board;
  board.ad_value = 1;
  std::vector<bool> dsr;
  platform::Ad232Command(ad, 2, board);
  platform::Ad232Command(ad, 8, board);
  for (int k = 0; k < 8; ++k) {
    dsr.push_back((platform::Ad232Status(ad, board) & 0x80) != 0);
    platform::Ad232Command(ad, 10, board);
    platform::Ad232Command(ad, 8, board);
  }
  // DSR is the inverse of the data: value 1 has only its lowest bit set, so only the first reading
  // is false.
  EXPECT_EQ(dsr, (std::vector<bool>{false, true, true, true, true, true, true, true}));

  auto m = Headless();
  // 0 and 255 hold every bit alike, 1 and 128 set only the lowest or highest bit, 170 alternates,
  // and 254 clears only the lowest. A wrong bit order would turn 1 into 128.
  for (int v : {0, 1, 128, 170, 254, 255}) {
    m->Core().board.ad_value = v;
    EXPECT_EQ(Convert(*m), v);
  }
}

TEST(Ports, TheScriptTurnsTheKnobAndUnplugsTheConverter) {
  auto m = Headless("AD 77\nWAIT 1\nNOAD\nWAIT 1\nAD 5\nWAIT 100");
  m->Inkey();
  EXPECT_EQ(Convert(*m), 77);
  // Each sleep matches a WAIT 1 in the script, so the next item has taken effect before the
  // following conversion.
  m->Sleep(1);
  EXPECT_EQ(Convert(*m), 255);  // unplugged: every DSR reads clear
  m->Sleep(1);
  EXPECT_EQ(Convert(*m), 5);
}

TEST(Ports, DigitalInputOutputsAndUnknownPorts) {
  auto m = Headless("INPUT ON\nWAIT 1\nINPUT OFF\nWAIT 100");
  EXPECT_EQ(m->In(0x42), 0xFF);  // bit 2 set; the other bits read like an open bus
  m->Sleep(1);
  // 0xFB is 0xFF with bit 2 cleared, the switch being off.
  EXPECT_EQ(m->In(0x42), 0xFB);
  m->Out(0x40, 5);
  EXPECT_EQ(m->Core().board.outputs, 5);
  m->Out(0x32, 0);
  EXPECT_EQ(m->In(0x99), 0xFF);
  m->Out(0x99, 1);  // ignored, not traced
  // Only the writes to 40h and 32h leave a line, with port and value in hex; the reads leave none.
  // The 1.000 is the time after the one-second sleep.
  ASSERT_EQ(m->Core().trace.size(), 2u);
  EXPECT_EQ(m->Core().trace[0], "1.000 out 40 05");
  EXPECT_EQ(m->Core().trace[1], "1.000 out 32 00");
}

TEST(Ports, PrinterBytesGoToTheSinkOneTraceLinePerRun) {
  const std::string dir = platform::testing::MakeTempDir();
  const std::string file = dir + "/out.prn";
  auto m = Headless("WAIT 100000", {{"RIKORO_PRINTER", file}});
  m->PrinterSetup();
  for (unsigned char b : {0x1B, 0x4B, 0x41, 0x0D, 0x0A}) m->PrinterByte(b);
  // Setting up again ends the first run, so the 0C below gets a trace line of its own instead of
  // joining the five bytes before it.
  m->PrinterSetup();  // the next job
  m->PrinterByte(0x0C);
  m->Inkey();
  EXPECT_EQ(m->Core().printed, "\x1B\x4B\x41\r\n\x0C");
  ASSERT_EQ(m->Core().trace.size(), 2u);
  // Six characters are cut off: a time such as "0.000" and its space.
  EXPECT_EQ(m->Core().trace[0].substr(6), "print 1B 4B 41 0D 0A");
  EXPECT_EQ(m->Core().trace[1].substr(6), "print 0C");
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  // The file must match the bytes kept in memory exactly, CR and LF included, hence the binary
  // open above.
  EXPECT_EQ(s.str(), m->Core().printed);
}

}  // namespace
