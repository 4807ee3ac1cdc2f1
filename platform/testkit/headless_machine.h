#pragma once
// The headless machine as a test fixture, in-process.
//
// As in a scripted run, one virtual second after the script's last item the
// next machine call throws EndProgramRequest{0}; a test that only wants time
// to pass can end its script with a long WAIT. RIKORO_TRACE and
// RIKORO_PRINTER are read from `env`; without RIKORO_PRINTER printed bytes
// stay in MachineCore::printed only. The headless machine is always silent.
// A key script line that cannot be read throws ScriptError naming the line.
#include <map>
#include <memory>
#include <string>

#include "platform/machine/machine.h"
#include "platform/testkit/files.h"

namespace platform::testing {

struct HeadlessOptions {
  std::string keys;                           // a key script, the lines of RIKORO_KEYS
  std::string clock = "2026-03-15 10:00:00";  // where virtual time starts
  std::string cwd;                            // the DOS current directory (host path); "" = process cwd
  std::string data_install_dir;               // where RIKORO.DAT is looked for after the cwd
  std::map<std::string, std::string> env;     // the environment the programs see (nothing else)
  std::string command_tail;                   // the command line
  std::string snap_dir;                       // "" = no snapshot files
  bool sound = false;
  bool printer_file_default = false;         // true: RIKORO.PRN without RIKORO_PRINTER, as the kit has it
};

std::unique_ptr<Machine> MakeHeadlessMachine(const HeadlessOptions& options);

}  // namespace platform::testing
