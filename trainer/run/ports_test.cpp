// Ports 40h, 42h and 32h as a run drives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trainer/run/ports.h"
#include "trainer/run/run_screen.h"
#include "trainer/run/run_test_fixture.h"

namespace {

using run_test::Bench;
using run_test::Looks;
using run_test::PortWrites;
using run_test::Program;
using run_test::Script;
using run_test::Timed;

// DigitalInput keeps the masked bit, 4 rather than 1. 251 has every bit except bit 2 set, so a
// wrong mask would light the lamp there.
TEST(Ports, DigitalInputIsBitTwoOfPort42) {
  struct Case {
    int port_byte;
    int digital_input;
    int lamp;  // fill of the input lamp
  };
  const std::vector<Case> cases = {{251, 0, 0}, {0, 0, 0}, {4, 4, 6}, {255, 4, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port_byte);
    Bench b(Script({{2, "SNAP look"}, {2.5, "ESC"}}), Program({"入力 ON  飛べ   1"}));
    // The device captures c by reference; c is an element of cases, which outlives the bench.
    b.m->Core().bus.devices[0x42].in = [&c] { return static_cast<std::uint8_t>(c.port_byte); };
    b.Watch();
    b.Run();
    EXPECT_EQ(b.t.DigitalInput, c.digital_input);
    ASSERT_EQ(b.seen.size(), 1u);
    EXPECT_EQ(b.seen[0].Pixel(598, 192), c.lamp);
  }
}

TEST(Ports, ConversionClocksEightBitsLeastSignificantFirst) {
  Bench b("AD 1\n", Program({"入力2.5V以上飛べ   2"}));
  b.Run();
  // A raw value of 1 tells the bit orders apart: gathered most significant first, the same bits
  // would read 128.
  EXPECT_EQ(b.t.AdRaw, 1);
  EXPECT_EQ(b.t.AdMode, kAdPresent);
  EXPECT_EQ(VoltsText(b.t.AdVolts), "0.02");
  // One conversion: DTR on, break, then eight clocks of DTR; the end rests the line.
  const std::vector<int> one = {2, 8, 10, 8, 10, 8, 10, 8, 10, 8, 10, 8, 10, 8, 10, 8, 10, 8};
  const std::vector<int> writes = PortWrites(*b.m, 0x32);
  ASSERT_GE(writes.size(), one.size() + 1);
  EXPECT_EQ(std::vector<int>(writes.begin(), writes.begin() + 18), one);
  // The final rest write is left out, and what remains must be whole conversions of 18 writes.
  EXPECT_EQ((writes.size() - 1) % 18, 0u);
  EXPECT_EQ(writes.back(), 0);
}

TEST(Ports, WithoutAConverterTheKeysSetTheValue) {
  // Unplugged, the probe reads 255: the value starts at 4.998 V and moves by 5 a key.
  std::vector<Timed> keys = {{0, "NOAD"}};
  for (int i = 0; i < 5; ++i) keys.push_back({2.0 + 0.2 * i, "DOWN"});
  for (const Timed& t : Looks(3.5, 3.6, 0.1)) keys.push_back(t);
  keys.push_back({4, "ESC"});
  Bench b(Script(keys), Program({"入力2.5V以上飛べ   1"}));
  b.Watch();
  b.Run();
  EXPECT_EQ(b.t.AdMode, kAdByKeys);
  // Five DOWN keys take 255 to 230, and 230 * 0.0196 = 4.508 is shown as 4.51. That is still above
  // 2.5 V, so step 1 keeps jumping to itself until ESC.
  EXPECT_EQ(b.t.AdRaw, 230);
  ASSERT_FALSE(b.seen.empty());
  EXPECT_TRUE(b.seen.back().Shows(19, 74, "4.51"));
  EXPECT_EQ(b.seen.back().Colour(19, 74), 6);
  // Only the rest write reaches port 32h in this mode.
  EXPECT_EQ(PortWrites(*b.m, 0x32).size(), 1u + 2 * 18u) << "the two probe reads only";
}

TEST(Ports, KeyValueIsClampedAtTheRead) {
  // Two UP keys on top of the unplugged 255 would make 265; the reading must stay at 255.
  std::vector<Timed> keys = {{0, "NOAD"}, {2, "UP"}, {2.2, "UP"}, {3, "ESC"}};
  Bench b(Script(keys), Program({"入力2.5V以上飛べ   1"}));
  b.Run();
  EXPECT_EQ(b.t.AdRaw, 255);
}

TEST(Ports, ProgramWithoutAnalogueStepsLeavesPort32AtRest) {
  // "入力 ON" sets only UsesDigitalInput in ScanStepKinds, so neither the connected converter nor
  // the cursor keys cause a conversion.
  Bench b(Script({{0, "AD 100"}, {2, "UP"}, {2.1, "DOWN"}}), Program({"出力  1　ON", "時間   1秒", "入力 ON  飛べ   4"}));
  b.Run();
  EXPECT_EQ(PortWrites(*b.m, 0x32), (std::vector<int>{0}));
}

TEST(Ports, VoltsTextHasTwoDecimals) {
  // 0.0196 * 255 is 4.998, so full scale is shown rounded up to 5.00.
  const std::vector<std::pair<double, std::string>> cases = {
      {0, "0.00"}, {0.0196f, "0.02"}, {0.0196f * 230, "4.51"}, {2.5, "2.50"}, {0.0196f * 255, "5.00"}};
  for (const auto& [volts, text] : cases) EXPECT_EQ(VoltsText(volts), text) << volts;
}

TEST(Ports, Shift98FollowsTheShiftKey) {
  Bench b(Script({{0, "SHIFT-DOWN"}, {1, "SHIFT-UP"}}));
  // -1 is neither expected result, so a call that leaves state untouched fails.
  int state = -1;
  b.m->WaitSeconds(0.5);
  SHIFT98(*b.m, state);
  EXPECT_EQ(state, 1);
  b.m->Sleep(1);
  SHIFT98(*b.m, state);
  EXPECT_EQ(state, 0);
}

}  // namespace
