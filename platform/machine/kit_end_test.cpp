// The end signals: each one ends the kit at the next machine call with every
// output off on every device. Each case runs in a child process, since
// signal handlers belong to the process.
#include "platform/machine/kit_end.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/testkit/headless_machine.h"

namespace {

// What the child found, as its exit status: 0 when all held.
int EndBySignal(int sig) {
  platform::InstallEndSignals();
  platform::testing::HeadlessOptions o;
  o.keys = "WAIT 1000";
  auto m = platform::testing::MakeHeadlessMachine(o);
  bool device_off = false;
  m->Core().all_off.push_back([&] { device_off = true; });
  m->Out(0x40, 0xFF);
  if (std::raise(sig) != 0) return 10;
  pollfd woken{platform::EndWakeFd(), POLLIN, 0};
  if (::poll(&woken, 1, 0) != 1) return 11;  // a backend waiting on it wakes
  try {
    m->Out(0x40, 0x0F);  // the next call ends the kit, before its own action
    return 12;
  } catch (const platform::EndProgramRequest& e) {
    if (e.status != 128 + sig) return 13;
  }
  const auto& trace = m->Core().trace;
  if (trace.empty() || trace[trace.size() - 2].substr(6) != "out 40 00" || m->Core().board.outputs != 0) return 14;
  if (!device_off) return 15;
  try {
    m->Out(0x40, 0x0F);  // still ending: nothing can keep the kit
    return 16;
  } catch (const platform::EndProgramRequest&) {
  }
  return 0;
}

TEST(KitEnd, TermHangUpAndInterruptEndTheKitWithEveryOutputOff) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(EndBySignal(sig));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << sig << " killed the process";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "signal " << sig;
  }
}

}  // namespace
