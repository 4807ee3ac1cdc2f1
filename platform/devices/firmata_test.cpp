// The Firmata protocol on bytes alone, and the pin map setting.
#include "platform/devices/firmata.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::devices;

TEST(PinMap, SettingsChangeTheDefaultsAndBadOnesAreNamed) {
  std::string error;
  const auto uno = ParsePinMap("", true, error);
  ASSERT_TRUE(uno);
  EXPECT_EQ(uno->out, (std::array<int, 8>{2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(uno->in, 10);
  EXPECT_EQ(uno->ad, 0);
  EXPECT_EQ(uno->ad_pin, 14);

  const auto p = ParsePinMap("out=9,8,7,6,5,4,3,2  in=12:pullup ad=A3", true, error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->out[0], 9);
  EXPECT_EQ(p->in, 12);
  EXPECT_TRUE(p->in_pullup);
  EXPECT_EQ(p->ad, 3);
  EXPECT_EQ(p->ad_pin, 17);

  // The analog pins are digital pins too, once the A/D input is elsewhere;
  // another board by its key.
  const auto a = ParsePinMap("ad=A5 out=14,15,A2,A3,A4,2,3,4 in=13", true, error);
  ASSERT_TRUE(a) << error;
  EXPECT_EQ(a->out, (std::array<int, 8>{14, 15, 16, 17, 18, 2, 3, 4}));
  const auto mega = ParsePinMap("board=mega out=22,23,24,25,26,27,28,29 in=53 ad=A15", true, error);
  ASSERT_TRUE(mega) << error;
  EXPECT_EQ(mega->ad_pin, 69);

  struct Bad {
    const char* text;
    bool firmata;
    const char* says;
  };
  for (const Bad& b : {Bad{"out=2,3", true, "eight"}, Bad{"in=x", true, "pin number"},
                       Bad{"in=10:pulldown", true, ":pullup"}, Bad{"ad=A0", false, "no A/D"},
                       Bad{"ad=7", true, "A0 to A5 on the uno"}, Bad{"ad=A6", true, "A0 to A5 on the uno"},
                       Bad{"in=2", true, "of their own"}, Bad{"led=3", true, "board=, out=, in= and ad="},
                       // The serial line, the A/D pin, pins the board lacks, a key twice.
                       Bad{"out=0,3,4,5,6,7,8,9", true, "D0 carries the serial line"},
                       Bad{"in=1", true, "D1 carries the serial line"},
                       Bad{"out=14,3,4,5,6,7,8,9", true, "A0 (pin 14) is the A/D input"},
                       Bad{"in=A0", true, "A0 (pin 14) is the A/D input"},
                       Bad{"out=2,3,4,5,6,7,8,20", true, "D20: the uno has no such pin; its pins are D2-D13, A0-A5"},
                       Bad{"in=127", true, "the uno has no such pin"},
                       Bad{"board=nano in=A6", true, "A6 (pin 20): the nano has no such pin"},
                       Bad{"in=11 in=12", true, "in= is given twice"},
                       Bad{"out=2,3,4,5,6,7,8,9 out=9,8,7,6,5,4,3,2", true, "out= is given twice"},
                       Bad{"board=leonardo", true, "uno, nano and mega"},
                       Bad{"in=14", false, "GPIO14 carries the serial line"},
                       Bad{"in=40", false, "the pi has no such pin"}}) {
    error.clear();
    EXPECT_FALSE(ParsePinMap(b.text, b.firmata, error)) << b.text;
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

// What a StandardFirmata board answers to the hello: its version, then
// its firmware's name.
const Bytes kAnswers = {0xF9, 2, 5, 0xF0, 0x79, 2, 5, 'S', 0, 'F', 0, 0xF7};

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
  EXPECT_EQ(s.out, (Bytes{0xF9, 0xF0, 0x79, 0xF7}));
  EXPECT_EQ(s.Take({0xF9, 2, 5}), Bytes{});  // the version alone is not yet a board
  const Bytes setup = s.Take({0xF0, 0x79, 2, 5, 'S', 0, 'F', 0, 0xF7});
  EXPECT_EQ(s.b.firmware, "SF");
  Bytes want;
  for (std::uint8_t pin = 2; pin <= 9; ++pin) want.insert(want.end(), {0xF4, pin, 1});
  // The input, A0 back in analog mode (a session before may have left it digital).
  want.insert(want.end(), {0xF4, 10, 0, 0xF4, 14, 2, 0x90, 0, 0, 0x91, 0, 0, 0xD1, 1, 0xC0, 1});
  EXPECT_EQ(setup, want);
  EXPECT_FALSE(FirmataConnected(s.b));
  s.Take({0x91, 0x04, 0x00});  // D10 high
  EXPECT_FALSE(FirmataConnected(s.b));
  s.Take({0xE0, 0x00, 0x04});  // A0 = 512
  EXPECT_TRUE(FirmataConnected(s.b));
  EXPECT_TRUE(FirmataInputOn(s.b));
  EXPECT_EQ(s.b.analog, 512);
}

TEST(Firmata, OutputsBecomeMessagesForTheChangedPortsOnly) {
  Session s;
  s.Take(kAnswers);
  EXPECT_EQ(s.Outputs(0x01), (Bytes{0x90, 0x04, 0x00}));              // output 1: D2
  EXPECT_EQ(s.Outputs(0x01), Bytes{});                               // nothing changed
  EXPECT_EQ(s.Outputs(0x40), (Bytes{0x90, 0x00, 0x00, 0x91, 0x01, 0x00}));  // D2 off, D8 on
  EXPECT_EQ(s.Outputs(0x20), (Bytes{0x90, 0x00, 0x01, 0x91, 0x00, 0x00}));  // D7 is bit 7
  EXPECT_EQ(FirmataAllOff(UnoPins()), (Bytes{0x90, 0, 0, 0x91, 0, 0}));
}

TEST(Firmata, APulledUpInputKeepsItsBitHighAndReadsOnWhenLow) {
  PinMap pins = UnoPins();
  pins.in_pullup = true;
  Session s(pins);
  const Bytes setup = s.Take(kAnswers);
  const Bytes port1 = {0x91, 0x04, 0x00};
  EXPECT_NE(std::search(setup.begin(), setup.end(), port1.begin(), port1.end()), setup.end());
  EXPECT_EQ(s.Outputs(0x80), (Bytes{0x91, 0x06, 0x00}));  // D9 on, D10 pull-up kept
  EXPECT_EQ(FirmataAllOff(pins), (Bytes{0x90, 0, 0, 0x91, 0x04, 0}));
  s.Take({0x91, 0x00, 0x00, 0xE0, 0, 0});
  EXPECT_TRUE(FirmataInputOn(s.b));  // the switch pulls D10 to ground
}

TEST(Firmata, ABoardThatStartsAgainGetsItsModesAndOutputsAgain) {
  Session s;
  s.Take(kAnswers);
  s.Take({0x91, 0, 0, 0xE0, 0, 0});
  s.Outputs(0x81);
  ASSERT_TRUE(FirmataConnected(s.b));
  FirmataQueriesSettled(s.b);
  const Bytes again = s.Take(kAnswers);  // announced unasked
  EXPECT_EQ(s.b.resets, 1);
  EXPECT_FALSE(FirmataConnected(s.b));  // until it has reported again
  const Bytes outputs = {0x90, 0x04, 0x00, 0x91, 0x02, 0x00};
  EXPECT_NE(std::search(again.begin(), again.end(), outputs.begin(), outputs.end()), again.end());
  EXPECT_EQ(again.front(), firmata::kSetPinMode);
}

// A board that announces itself as it starts and then answers the hello
// that came meanwhile is set up once: the second version is an answer.
TEST(Firmata, TheAnnouncementAndTheAnswerMakeOneSetUp) {
  Session s;
  const Bytes first = s.Take(kAnswers);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(s.Take(kAnswers), Bytes{});
  EXPECT_EQ(s.b.resets, 0);
  s.Take({0x91, 0, 0, 0xE0, 0, 0});
  EXPECT_TRUE(FirmataConnected(s.b));
}

// Bytes that are no StandardFirmata: a version of another protocol, a
// version without a name, a name of another protocol. None gets a set-up.
TEST(Firmata, OnlyProtocolTwoWithItsNameIsABoard) {
  for (const Bytes& in : {Bytes{0xF9, 3, 1, 0xF0, 0x79, 3, 1, 'X', 0, 0xF7}, Bytes{0xF9, 2, 5, 0x91, 0, 0, 0xE0, 0, 0},
                          Bytes{0xF9, 2, 5, 0xF0, 0x79, 1, 0, 0xF7}, Bytes{0xF9, 0x4F, 0x12, 0xF0, 0x79, 0x4F, 0x12, 0xF7}}) {
    Session s;
    EXPECT_EQ(s.Take(in), Bytes{});
    EXPECT_FALSE(FirmataConnected(s.b));
  }
}

// The reading as port 32h sees it: 0-5 V is 0-254, never the converter's
// "absent" 255.
TEST(Firmata, TheAdValueNeverReachesTheAbsentCode) {
  for (const auto& [raw, value] : std::vector<std::pair<int, int>>{{0, 0}, {512, 128}, {1019, 254}, {1020, 254}, {1023, 254}}) {
    FirmataBoard b;
    b.analog = raw;
    EXPECT_EQ(FirmataAdValue(b), value) << raw;
  }
}

// A first hello (a fresh line) switches every output off before any answer.
TEST(Firmata, TheFirstHelloSendsTheAllOffBytesBeforeItsQuery) {
  FirmataBoard b;
  b.pins = UnoPins();
  Bytes out;
  FirmataHello(b, out, true);
  EXPECT_EQ(out, (Bytes{0x90, 0, 0, 0x91, 0, 0, 0xF9, 0xF0, 0x79, 0xF7}));
}

}  // namespace
