// The Firmata protocol on bytes alone, and the pin map setting.
#include "platform/devices/firmata.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::devices;

TEST(PinMap, SettingsChangeTheDefaultsAndBadOnesAreNamed) {
  std::string error;
  const auto uno = ParsePinMap("", UnoPins(), true, error);
  ASSERT_TRUE(uno);
  EXPECT_EQ(uno->out, (std::array<int, 8>{2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(uno->in, 10);
  EXPECT_EQ(uno->ad, 0);

  // The input moves to 12, clear of the outputs on 2 to 9; the doubled space must not matter.
  const auto p = ParsePinMap("out=9,8,7,6,5,4,3,2  in=12:pullup ad=A3", UnoPins(), true, error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->out[0], 9);
  EXPECT_EQ(p->in, 12);
  EXPECT_TRUE(p->in_pullup);
  EXPECT_EQ(p->ad, 3);

  struct Bad {
    const char* text;
    bool analog;
    const char* says;
  };
  // Each case starts from the Uno defaults, so "in=2" clashes with output 1 although `out` is not
  // given. "ad=A0" is well formed and fails only because its analog flag is false.
  for (const Bad& b : {Bad{"out=2,3", true, "eight"}, Bad{"in=x", true, "pin number"},
                       Bad{"in=10:pulldown", true, ":pullup"}, Bad{"ad=A0", false, "no A/D"},
                       Bad{"ad=7", true, "A0 to A15"}, Bad{"in=2", true, "of their own"},
                       Bad{"led=3", true, "out=, in= and ad="}}) {
    // Cleared so that the previous case's message cannot satisfy this one.
    error.clear();
    EXPECT_FALSE(ParsePinMap(b.text, UnoPins(), b.analog, error)) << b.text;
    EXPECT_NE(error.find(b.says), std::string::npos) << b.text << ": " << error;
  }
}

TEST(Firmata, TheParserFindsMessagesAcrossChunksSysexAndNoise) {
  FirmataParser p;
  std::vector<FirmataMessage> got;
  // A stray data byte, version 2.5, a whole sysex, then 0x91 alone: a digital message for port 1
  // whose two data bytes come with the next chunk.
  const Bytes a = {0x05, 0xF9, 0x02, 0x05, 0xF0, 0x79, 0x02, 0x05, 'S', 0x00, 0xF7, 0x91};
  // Completes port 1 with 0x04, then analog channel 0: 0x7F + 0x07 * 128 = 1023. The last byte
  // belongs to no message.
  const Bytes b = {0x04, 0x00, 0xE0, 0x7F, 0x07, 0x33};
  ParseFirmata(p, a, got);
  ParseFirmata(p, b, got);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].kind, FirmataMessage::Kind::kVersion);
  EXPECT_EQ(got[0].value * 10 + got[0].minor, 25);
  EXPECT_EQ(got[1].kind, FirmataMessage::Kind::kSysex);
  EXPECT_EQ(got[1].sysex.front(), firmata::kReportFirmware);
  EXPECT_EQ(got[2].kind, FirmataMessage::Kind::kDigital);
  EXPECT_EQ(got[2].channel, 1);
  EXPECT_EQ(got[2].value, 0x04);
  EXPECT_EQ(got[3].kind, FirmataMessage::Kind::kAnalog);
  EXPECT_EQ(got[3].value, 1023);
}

// A board state past its hello, with the version request still in `out`. Take and Outputs clear
// `out` first, because the protocol calls append, so each returns just its own bytes.
struct Session {
  FirmataBoard b;
  Bytes out;
  explicit Session(PinMap pins = UnoPins()) {
    b.pins = pins;
    FirmataHello(b, out);
  }
  Bytes Take(const Bytes& in) {
    out.clear();
    FirmataReceive(b, in, out);
    return out;
  }
  Bytes Outputs(std::uint8_t v) {
    out.clear();
    FirmataSetOutputs(b, v, out);
    return out;
  }
};

TEST(Firmata, TheHandshakeSetsModesAndReportsAndConnectsOnceBothAreReported) {
  Session s;
  EXPECT_EQ(s.out, Bytes{0xF9});
  const Bytes setup = s.Take({0xF9, 2, 4});
  Bytes want;
  for (std::uint8_t pin = 2; pin <= 9; ++pin) want.insert(want.end(), {0xF4, pin, 1});
  // After the eight output modes: D10 as input, both output ports at 0, then reports for port 1,
  // which holds D10, and for analog channel 0.
  want.insert(want.end(), {0xF4, 10, 0, 0x90, 0, 0, 0x91, 0, 0, 0xD1, 1, 0xC0, 1});
  EXPECT_EQ(setup, want);
  EXPECT_FALSE(FirmataConnected(s.b));
  // Port 1 starts at D8, so bit 2 is D10.
  s.Take({0x91, 0x04, 0x00});  // D10 high
  EXPECT_FALSE(FirmataConnected(s.b));
  // The low seven bits come first: 0 + 4 * 128 = 512.
  s.Take({0xE0, 0x00, 0x04});  // A0 = 512
  EXPECT_TRUE(FirmataConnected(s.b));
  EXPECT_TRUE(FirmataInputOn(s.b));
  EXPECT_EQ(s.b.analog, 512);
}

TEST(Firmata, OutputsBecomeMessagesForTheChangedPortsOnly) {
  Session s;
  s.Take({0xF9, 2, 5});
  EXPECT_EQ(s.Outputs(0x01), (Bytes{0x90, 0x04, 0x00}));              // output 1: D2
  EXPECT_EQ(s.Outputs(0x01), Bytes{});                               // nothing changed
  // Output 7 is D8, bit 0 of port 1. Two ports change, so two messages go out.
  EXPECT_EQ(s.Outputs(0x40), (Bytes{0x90, 0x00, 0x00, 0x91, 0x01, 0x00}));  // D2 off, D8 on
  // A data byte carries seven bits, so bit 7 of the port travels as the 1 in the second byte.
  EXPECT_EQ(s.Outputs(0x20), (Bytes{0x90, 0x00, 0x01, 0x91, 0x00, 0x00}));  // D7 is bit 7
  EXPECT_EQ(FirmataAllOff(UnoPins()), (Bytes{0x90, 0, 0, 0x91, 0, 0}));
}

TEST(Firmata, APulledUpInputKeepsItsBitHighAndReadsOnWhenLow) {
  PinMap pins = UnoPins();
  pins.in_pullup = true;
  Session s(pins);
  const Bytes setup = s.Take({0xF9, 2, 5});
  // Bit 2 is the input's own pin: the set-up must send it high for the pull-up.
  const Bytes port1 = {0x91, 0x04, 0x00};
  EXPECT_NE(std::search(setup.begin(), setup.end(), port1.begin(), port1.end()), setup.end());
  // D9 is bit 1, so 0x02 joins the 0x04 that stays for D10.
  EXPECT_EQ(s.Outputs(0x80), (Bytes{0x91, 0x06, 0x00}));  // D9 on, D10 pull-up kept
  EXPECT_EQ(FirmataAllOff(pins), (Bytes{0x90, 0, 0, 0x91, 0x04, 0}));
  s.Take({0x91, 0x00, 0x00, 0xE0, 0, 0});
  EXPECT_TRUE(FirmataInputOn(s.b));  // the switch pulls D10 to ground
}

TEST(Firmata, ABoardThatStartsAgainGetsItsModesAndOutputsAgain) {
  Session s;
  // Version, port 1 and analog channel in one chunk are enough to connect.
  s.Take({0xF9, 2, 5, 0x91, 0, 0, 0xE0, 0, 0});
  s.Outputs(0x81);
  ASSERT_TRUE(FirmataConnected(s.b));
  // A version that arrives after the set-up counts as a reset.
  const Bytes again = s.Take({0xF9, 2, 5});
  EXPECT_EQ(s.b.resets, 1);
  EXPECT_FALSE(FirmataConnected(s.b));  // until it has reported again
  // 0x81 again: D2 is bit 2 of port 0, D9 is bit 1 of port 1.
  const Bytes outputs = {0x90, 0x04, 0x00, 0x91, 0x02, 0x00};
  EXPECT_NE(std::search(again.begin(), again.end(), outputs.begin(), outputs.end()), again.end());
  EXPECT_EQ(again.front(), firmata::kSetPinMode);
}

}  // namespace
