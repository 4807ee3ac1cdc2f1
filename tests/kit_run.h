#pragma once
// The whole kit in-process on the headless machine, as `rikoro` runs it with
// RIKORO_VIDEO=headless: the program host with the kit's five programs, a
// key script, snapshots in <dir>/snap and the trace in <dir>/trace.txt. The
// programs see only the environment given here, and the kit's menu file
// is the one the build wrote.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/kit_programs.h"
#include "platform/machine/program_host.h"
#include "platform/testkit/headless_machine.h"

namespace kit_test {

struct KitRun {
  std::filesystem::path dir = platform::testing::MakeTempDir();  // the current directory
  std::map<std::string, std::string> env;                         // besides RIKORO_TRACE
  bool printer_file_default = false;  // true: printing goes to RIKORO.PRN without RIKORO_PRINTER
  AfterPlantRun after_plant = nullptr;  // as the kit's executable passes it
  // Called with the machine just before the run: where a test sets its seams
  // (the disk budget, a backend around the headless one, the file layer's hooks).
  std::function<void(platform::Machine&)> prepare;
  int status = -1;

  // Runs `program` (RIKORO, PLANT1..PLANT4) with the key script and the
  // command line until it ends or the script has run out.
  int Run(const std::string& keys, const std::string& args = "", const std::string& program = "RIKORO") {
    platform::testing::HeadlessOptions o;
    o.keys = keys;
    o.cwd = dir.string();
    o.snap_dir = (dir / "snap").string();
    o.command_tail = args;
    o.data_install_dir = std::filesystem::path(RIKORO_DAT_BUILT).parent_path().string();
    o.env = env;
    o.printer_file_default = printer_file_default;
    o.env["RIKORO_TRACE"] = (dir / "trace.txt").string();
    auto m = platform::testing::MakeHeadlessMachine(o);
    if (prepare) prepare(*m);
    status = platform::RunHost(*m, program, KitPrograms(after_plant));
    return status;
  }

  std::vector<std::string> Rows(const std::string& snap) const { return platform::testing::SnapRows(dir / "snap", snap); }
  // Row r (1..25) of a snapshot, UTF-8 as the snapshot holds it.
  std::string Row(const std::string& snap, int r) const { return platform::testing::SnapRow(dir / "snap", snap, r); }
  std::string Trace() const { return platform::testing::ReadFile(dir / "trace.txt"); }
  bool Traced(const std::string& event) const { return Trace().find(" " + event + "\n") != std::string::npos; }
};

}  // namespace kit_test
