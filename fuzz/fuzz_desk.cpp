/*
 * Keeps one machine and its temporary directory in a single static state that the fuzz targets
 * share. Files put into the directory are what the machine finds in its current directory, and
 * each request for the machine empties its trace and printed bytes.
 */
#include "fuzz/fuzz_desk.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"

namespace fuzz {
namespace {

struct DeskState {
  std::string dir = platform::testing::MakeTempDir();
  std::unique_ptr<platform::Machine> machine;
};

DeskState& State() {
  static DeskState state;
  return state;
}

}  // namespace

platform::Machine& Desk() {
  DeskState& s = State();
  if (!s.machine) {
    platform::testing::HeadlessOptions o;
    o.keys = "WAIT 1000000\n";
    o.cwd = s.dir;
    o.data_install_dir = s.dir;
    s.machine = platform::testing::MakeHeadlessMachine(o);
  }
  // The trace and the printed bytes only grow; nothing here reads old ones.
  s.machine->Core().trace.clear();
  s.machine->Core().printed.clear();
  return *s.machine;
}

// Only the machine goes; the directory and its files stay, and the next machine starts in them.
void DropDesk() { State().machine.reset(); }

const std::string& DeskDir() { return State().dir; }

void PutFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(State().dir + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open shows here too, since the stream stays in its failed state.
  if (!out) Fail("cannot write the fuzz input file " + name);
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzz
