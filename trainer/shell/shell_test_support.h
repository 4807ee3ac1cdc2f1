#pragma once
// Small helpers for the shell's tests on the headless machine.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/text/sjis.h"
#include "platform/machine/control.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"

namespace shell_test {

inline std::string S(const char8_t* utf8) { return sjis::Sjis(utf8); }
// A u8"..." literal as the plain UTF-8 bytes that Row returns.
inline std::string U(const char8_t* utf8) { return reinterpret_cast<const char*>(utf8); }

// A headless machine with a key script, one item a line.
inline std::unique_ptr<platform::Machine> Headless(const std::string& keys,
                                                   platform::testing::HeadlessOptions o = {}) {
  o.keys = keys;
  if (o.cwd.empty()) o.cwd = platform::testing::MakeTempDir();
  return platform::testing::MakeHeadlessMachine(o);
}

// Runs `f` until the program or the used-up key script ends it; the exit status.
inline int RunUntilEnd(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::EndProgramRequest& e) {
    return e.status;
  }
  ADD_FAILURE() << "returned without ending";
  return -1;
}

// The text of a row's cells as UTF-8.
inline std::string Row(const platform::Machine& m, int row, int col, int len) {
  return sjis::Utf8(m.TextAt(row, col, len));
}

}  // namespace shell_test
