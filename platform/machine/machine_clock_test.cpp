// The machine clock's rate and pause against the script's clock, and the
// board's save of the timing chart.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"

namespace {

using platform::Machine;
using platform::testing::ReadFile;

std::unique_ptr<Machine> Headless(const std::string& keys, std::map<std::string, std::string> env = {}) {
  platform::testing::HeadlessOptions o;
  o.keys = keys;
  o.env = std::move(env);
  return platform::testing::MakeHeadlessMachine(o);
}

// Virtual seconds: they stand still during a pause and run slow under SPEED, while Script_s below
// keeps the host's pace.
double Machine_s(const Machine& m) { return platform::NowSeconds(m.Core().clock); }
double Script_s(const Machine& m) { return static_cast<double>(platform::HostNs(m.Core().clock)) / 1e9; }

TEST(MachineClock, ASlowClockStretchesWaitsOnTheScriptsClockAndAPauseHoldsIt) {
  // Quarter speed; from script second 1 to 4 the machine stands. (Items are
  // served while the program waits for keys or calls the machine.)
  auto m = Headless("SPEED 0.25\nWAIT 1\nPAUSE\nWAIT 3\nRESUME\nWAIT 100000");
  m->WaitSeconds(1);
  EXPECT_NEAR(Machine_s(*m), 1.0, 1e-4);
  // The first 0.25 machine seconds last until script second 1, the pause adds 3 and the remaining
  // 0.75 take 3 more: 7 in all.
  EXPECT_NEAR(Script_s(*m), 0.25 * 4 + 3 + 0.75 * 4, 1e-4);
  m->Tone(500, 18.2);  // one second of tone, four on the script's clock
  EXPECT_NEAR(Machine_s(*m), 2.0, 1e-4);
  EXPECT_NEAR(Script_s(*m), 11.0, 1e-4);
  for (int i = 0; i < 57; ++i) m->WaitRetraceStart();
  // The first retrace may be up to one period away, 4 / 56.4 = 0.07 script seconds, hence the
  // wider tolerance.
  EXPECT_NEAR(Script_s(*m), 11.0 + 4 * 57 / 56.4, 0.1);
  const auto& trace = m->Core().trace;
  // Trace lines carry machine time, so pause and resume share the stamp 0.250 although three
  // script seconds lie between them.
  EXPECT_NE(std::find(trace.begin(), trace.end(), "0.000 speed 1/4"), trace.end());
  EXPECT_NE(std::find(trace.begin(), trace.end(), "0.250 pause"), trace.end());
  EXPECT_NE(std::find(trace.begin(), trace.end(), "0.250 resume"), trace.end());
}

// RET arrives during the pause and is dropped, not queued: WaitKey gets the later ESC, and the
// last Inkey finds nothing left over.
TEST(MachineClock, AStandingMachineTakesNoKeys) {
  auto m = Headless("PAUSE\nRET\nWAIT 1\nRESUME\nESC\nWAIT 100000");
  EXPECT_EQ(m->WaitKey(), "\x1b");
  EXPECT_NEAR(Script_s(*m), 1.0, 1e-3);
  EXPECT_NEAR(Machine_s(*m), 0.0, 1e-3);
  EXPECT_EQ(m->Inkey(), "");
}

TEST(MachineClock, ARateThatIsNoneOfTheFourIsRefused) {
  // "1/4" is how the trace writes a rate, but the setting takes only the decimal form.
  for (const char* rate : {"2", "0.3", "1/4", "fast"}) {
    platform::testing::HeadlessOptions o;
    o.env["RIKORO_SPEED"] = rate;
    EXPECT_THROW(platform::testing::MakeHeadlessMachine(o), std::invalid_argument) << rate;
  }
  auto m = Headless("WAIT 100000", {{"RIKORO_SPEED", "0.125"}});
  m->Sleep(1);
  EXPECT_NEAR(Script_s(*m), 8.0, 1e-4);
}

TEST(MachineClock, TheBoardSavesTheChartAsANewFileInTheDataDirectory) {
  const std::filesystem::path data = platform::testing::MakeTempDir();
  const std::filesystem::path elsewhere = std::filesystem::path(platform::testing::MakeTempDir()) / "kept";
  platform::testing::WriteFile(elsewhere, "kept");
  std::filesystem::create_symlink(elsewhere, data / "CHART001.CSV");  // never written through
  auto m = Headless("INPUT ON\nWAIT 1\nAD 255\nWAIT 100000", {{"RKDATA", "B:"}, {"RIKORO_DRIVE_B", data.string()}});
  m->WaitSeconds(2);
  // Bits 0 and 7 are set, which gives the 1 in out1 and out8 of the last row.
  m->Out(0x40, 0x81);
  // Numbering starts at 2 because the link already holds CHART001.CSV; the second save must pass
  // over the first one's file too.
  for (int n = 2; n <= 3; ++n) {
    platform::HostEvent save;
    save.kind = platform::HostEvent::Kind::kSaveChart;
    m->Core().events.push_back(save);
    // The queued event is handled only at a machine call, and this poll is that call.
    m->Inkey();
    EXPECT_EQ(ReadFile(data / ("CHART00" + std::to_string(n) + ".CSV")),
              "seconds,out1,out2,out3,out4,out5,out6,out7,out8,input,ad_volts\r\n"
              "0.000,0,0,0,0,0,0,0,0,0,0.0000\r\n"
              "0.000,0,0,0,0,0,0,0,0,1,0.0000\r\n"
              "1.000,0,0,0,0,0,0,0,0,1,4.9980\r\n"
              "2.000,1,0,0,0,0,0,0,1,1,4.9980\r\n");
  }
  EXPECT_EQ(ReadFile(elsewhere), "kept");
}

}  // namespace
