// A setting that names a FIFO nobody opens (the trace, the chart, the key
// script, the printer), or a system printer whose lp never ends, leaves the
// kit waiting for the other end; SIGTERM still ends it through its one end,
// outputs off, within a moment.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/testkit/files.h"
#include "tests/kit_run.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The kit's end handlers are in place once /proc says it catches SIGTERM.
bool CatchesTerm(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
  return false;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The last line of the trace that starts with `what`, without its stamp.
std::string LastTraced(const std::string& trace, const std::string& what) {
  std::string last;
  std::size_t at = 0;
  while (at < trace.size()) {
    const std::size_t end = trace.find('\n', at);
    const std::string line = trace.substr(at, end - at);
    const std::size_t space = line.find(' ');
    if (space != std::string::npos && line.compare(space + 1, what.size(), what) == 0) last = line.substr(space + 1);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return last;
}

TEST(SignalWhileWaiting, TermEndsTheKitWaitingOnAFifoWithItsOutputsOff) {
  struct Case {
    const char* setting;
    const char* keys;           // the key script (RIKORO_KEYS names the FIFO itself in its case)
    const char* waiting_after;  // the trace line after which the kit waits; "" = from the start
    const char* value = nullptr;  // the setting's value; nullptr = the FIFO
  };
  const Case cases[] = {
      {"RIKORO_TRACE", "WAIT 1000000\n", ""},
      {"RIKORO_CHART", "WAIT 1000000\n", ""},
      {"RIKORO_KEYS", "", ""},
      {"RIKORO_PRINTER", "WAIT 15\nS-F8\nWAIT 1\nRET\nWAIT 1000000\n", "print "},
      // The system's printer, whose lp never ends.
      {"RIKORO_PRINTER", "WAIT 15\nS-F8\nWAIT 1\nRET\nWAIT 1000000\n", "print ", "lp:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + (c.value ? std::string("=") + c.value : ""));
    kit_test::KitRun files;  // a directory and the built menu file
    const fs::path fifo = files.dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    platform::testing::WriteFile(files.dir / "keys.txt", c.keys);
    const fs::path bin = files.dir / "bin";
    platform::testing::WriteFile(bin / "lp", "#!/bin/sh\nexec sleep 300 >/dev/null 2>&1\n");
    fs::permissions(bin / "lp", fs::perms::owner_all);
    std::map<std::string, std::string> env = {{"RIKORO_VIDEO", "headless"},
                                              {"RIKORO_KEYS", "keys.txt"},
                                              {"RIKORO_TRACE", "trace.txt"},
                                              {"PATH", bin.string() + ":/usr/bin:/bin"}};
    env[c.setting] = c.value ? c.value : fifo.string();
    std::vector<std::string> vars;
    for (const auto& [k, v] : env) vars.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>("rikoro"), nullptr};
    const std::string dir = files.dir.string();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (::chdir(dir.c_str()) == 0) ::execve(RIKORO_EXE, argv, envp.data());
      ::_exit(127);
    }
    // On a busy machine the start may take a while; the wait itself is then given a moment.
    auto until = Clock::now() + std::chrono::seconds(60);
    bool ready = false;
    while (!ready && Clock::now() < until) {
      ready = CatchesTerm(pid) && (*c.waiting_after == 0 || !LastTraced(Slurp(files.dir / "trace.txt"), c.waiting_after).empty());
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(ready);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the kit did not wait";

    ::kill(pid, SIGTERM);
    const auto sent = Clock::now();
    pid_t done = 0;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() - sent < std::chrono::seconds(2))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "still waiting 2 s after SIGTERM";
      continue;
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 143);
    if (std::string(c.setting) != "RIKORO_TRACE") {
      const std::string trace = Slurp(files.dir / "trace.txt");
      EXPECT_EQ(LastTraced(trace, "out 40"), "out 40 00") << trace;
      EXPECT_EQ(LastTraced(trace, "end"), "end 143") << trace;
    }
  }
}

}  // namespace
