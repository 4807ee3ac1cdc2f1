// The machine clock's rate and the timing chart, with the whole kit: the
// trainer's default program run at half speed and its chart as CSV.
#include <gtest/gtest.h>

#include <sstream>

#include "app/kit_programs.h"
#include "platform/machine/machine_core.h"
#include "platform/machine/program_host.h"
#include "platform/testkit/headless_machine.h"

namespace {

using platform::testing::ReadFile;

struct PortWrite {
  std::int64_t machine_ns;
  std::int64_t script_ns;
  int value;
};

// The trainer's default program, started with F7 once the title is over;
// every write to the outputs with its machine and script time.
std::vector<PortWrite> RunDefaultProgram(const std::string& keys, std::map<std::string, std::string> env = {}) {
  platform::testing::HeadlessOptions o;
  o.keys = keys;
  o.cwd = platform::testing::MakeTempDir();
  o.data_install_dir = std::filesystem::path(RIKORO_DAT_BUILT).parent_path().string();
  o.env = std::move(env);
  auto m = platform::testing::MakeHeadlessMachine(o);
  platform::MachineCore& c = m->Core();
  std::vector<PortWrite> writes;
  auto& outputs = c.bus.devices[platform::kPortOutputs].out;
  outputs = [&writes, &c, board = outputs](std::uint8_t v) {
    writes.push_back({platform::NowNs(c.clock), platform::HostNs(c.clock), v});
    board(v);
  };
  EXPECT_EQ(platform::RunHost(*m, "RIKORO", KitPrograms()), 0);
  return writes;
}

TEST(ClockRate, AtHalfSpeedTheRunKeepsItsMachineTimesAndTakesTwiceAsLong) {
  const auto normal = RunDefaultProgram("WAIT 15\nF7\nWAIT 10\n");
  const auto slow = RunDefaultProgram("SPEED 0.5\nWAIT 30\nF7\nWAIT 20\n");
  ASSERT_EQ(slow.size(), normal.size());
  ASSERT_GT(normal.size(), 16u);
  for (std::size_t i = 0; i < normal.size(); ++i) {
    EXPECT_EQ(slow[i].value, normal[i].value) << i;
    EXPECT_EQ(slow[i].machine_ns - slow[0].machine_ns, normal[i].machine_ns - normal[0].machine_ns) << i;
    EXPECT_EQ(slow[i].script_ns - slow[0].script_ns, 2 * (normal[i].script_ns - normal[0].script_ns)) << i;
  }
  // A pause in the middle of the run holds every later write back by its length on the script's clock.
  const auto paused = RunDefaultProgram("WAIT 15\nF7\nWAIT 1.2\nPAUSE\nWAIT 5\nRESUME\nWAIT 10\n");
  ASSERT_EQ(paused.size(), normal.size());
  const std::int64_t at = 16'200'000'000;  // the pause, on both clocks alike until then
  for (std::size_t i = 0; i < normal.size(); ++i) {
    EXPECT_EQ(paused[i].machine_ns, normal[i].machine_ns) << i;
    // Within the nanosecond an item is served after its time.
    EXPECT_NEAR(paused[i].script_ns, normal[i].script_ns + (normal[i].machine_ns > at ? 5'000'000'000 : 0), 10) << i;
  }
}

TEST(ClockRate, TheChartHoldsTheStartAndEveryOutputStepInOrder) {
  const std::filesystem::path csv = std::filesystem::path(platform::testing::MakeTempDir()) / "chart.csv";
  RunDefaultProgram("WAIT 15\nF7\nWAIT 10\n", {{"RIKORO_CHART", csv.string()}});
  std::istringstream in(ReadFile(csv));
  std::vector<std::string> rows;
  for (std::string row; std::getline(in, row);) {
    ASSERT_FALSE(row.empty() || row.back() != '\r') << row;  // CR LF, as spreadsheets write it
    rows.push_back(row.substr(0, row.size() - 1));
  }
  ASSERT_EQ(rows.size(), 18u);
  EXPECT_EQ(rows[0], "seconds,out1,out2,out3,out4,out5,out6,out7,out8,input,ad_volts");
  EXPECT_EQ(rows[1], "0.000,0,0,0,0,0,0,0,0,0,0.0000");
  double last = 0;
  for (int step = 0; step < 16; ++step) {
    const std::string& row = rows[static_cast<std::size_t>(step + 2)];
    std::string want = ",0,0,0,0,0,0,0,0,0,0.0000";
    if (step % 2 == 0) want[1 + static_cast<std::size_t>(step)] = '1';  // out1 on, off, out2 on, ...
    const std::size_t comma = row.find(',');
    EXPECT_EQ(row.substr(comma), want) << row;
    const double t = std::stod(row.substr(0, comma));
    EXPECT_GT(t, last) << row;
    last = t;
  }
}

}  // namespace
