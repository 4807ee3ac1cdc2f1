// The program host: starting programs by name, how the process ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/machine/machine_core.h"
#include "platform/machine/program_host.h"
#include "platform/testkit/headless_machine.h"

namespace {

using platform::Machine;

// Holds one headless machine with its own snapshot directory. snaps is declared before m and the
// constructor body runs after both, so the directory exists when the options are filled in.
struct Host {
  std::string snaps = platform::testing::MakeTempDir();
  std::unique_ptr<Machine> m;
  explicit Host(const std::string& keys = "WAIT 100000") {
    platform::testing::HeadlessOptions o;
    o.keys = keys;
    o.snap_dir = snaps;
    o.command_tail = "  -k 1 2";
    m = platform::testing::MakeHeadlessMachine(o);
  }
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    // Drops the time in front, so "3.000 end 0" becomes "end 0" and tests need not know when
    // things happened. A line with no space is kept whole, as npos + 1 wraps to 0.
    for (const std::string& line : m->Core().trace) out.push_back(line.substr(line.find(' ') + 1));
    return out;
  }
  bool Snapped(const std::string& name) const { return std::filesystem::exists(snaps + "/" + name + ".txt"); }
};

TEST(ProgramHost, AStartedProgramRunsInPlaceWithAFreshStateAndNoCommandLine) {
  Host h;
  std::vector<std::string> seen;
  const std::map<std::string, platform::ProgramEntry> programs = {
      {"RIKORO", [&](Machine& m) {
         seen.push_back("rikoro " + m.CommandTail());
         // Set and armed here only so that PLANT2 can show that the trap did not survive the
         // change of program.
         m.SetTrap(1, [] {});
         m.ArmTrap(1, true);
         EXPECT_TRUE(m.ProgramPresent("plant2.exe"));
         EXPECT_FALSE(m.ProgramPresent("PLANT5"));
         // Leaves this program by an exception that RunHost catches, so nothing after it would
         // run. The mixed case and the ending also test the name matching.
         m.StartProgram("plant2.EXE");
       }},
      {"PLANT2", [&](Machine& m) {
         seen.push_back("plant2 [" + m.CommandTail() + "]");
         EXPECT_FALSE(m.TrapArmed(1));  // the trainer's handlers are gone with its state
         // This status must come back from RunHost and appear in the "end 3" line.
         m.EndProgram(3);
       }}};
  EXPECT_EQ(platform::RunHost(*h.m, "rikoro", programs), 3);
  // The command tail arrives in upper case without its leading blanks, and PLANT2 gets an empty
  // one.
  EXPECT_EQ(seen, (std::vector<std::string>{"rikoro -K 1 2", "plant2 []"}));
  EXPECT_EQ(h.Events(), (std::vector<std::string>{"start RIKORO", "start PLANT2", "end 3"}));
  EXPECT_TRUE(h.Snapped("last"));
}

TEST(ProgramHost, TheScriptEndsTheProcessOneSecondAfterItsLastItem) {
  Host h("WAIT 2\nRET");
  const std::map<std::string, platform::ProgramEntry> programs = {{"RIKORO", [](Machine& m) {
                                                                     // The loop never ends by itself, so only the end of
                                                                     // the script can stop the program.
                                                                     for (;;) m.InkeyIdle();
                                                                   }}};
  EXPECT_EQ(platform::RunHost(*h.m, "RIKORO", programs), 0);
  ASSERT_FALSE(h.m->Core().trace.empty());
  // Two seconds of WAIT and the one second after the last item make 3.000. The snapshot taken
  // after this line adds nothing to the trace.
  EXPECT_EQ(h.m->Core().trace.back(), "3.000 end 0");
  EXPECT_TRUE(h.Snapped("last"));
}

TEST(ProgramHost, AnUncaughtFailureEndsWithStatusOneAndTheOutputsOff) {
  struct Case {
    const char* what;
    std::function<void(Machine&)> fail;
  } cases[] = {
      {"DOS error", [](Machine& m) { m.OpenInput("NO-SUCH-FILE"); }},
      {"exception", [](Machine&) { throw std::runtime_error("broken"); }},
      {"unknown program", [](Machine& m) { m.StartProgram("PLANT9"); }},
  };
  for (const Case& c : cases) {
    // A new machine for each case, so that no trace lines or outputs carry over from the one
    // before.
    Host h;
    const std::map<std::string, platform::ProgramEntry> programs = {{"RIKORO", [&](Machine& m) {
                                                                       // All outputs are switched on first; otherwise the
                                                                       // check for 0 below would pass even if nothing had
                                                                       // turned them off.
                                                                       m.Out(0x40, 0xFF);
                                                                       c.fail(m);
                                                                     }}};
    EXPECT_EQ(platform::RunHost(*h.m, "RIKORO", programs), 1) << c.what;
    EXPECT_EQ(h.m->Core().board.outputs, 0) << c.what;
    EXPECT_TRUE(h.Snapped("last")) << c.what;
    const auto ev = h.Events();
    // Only the last three events are compared, as what comes before differs by case. They also fix
    // the order: both ports are cleared before the end is traced.
    EXPECT_EQ(std::vector<std::string>(ev.end() - 3, ev.end()), (std::vector<std::string>{"out 40 00", "out 32 00", "end 1"}))
        << c.what;
  }
}

}  // namespace
