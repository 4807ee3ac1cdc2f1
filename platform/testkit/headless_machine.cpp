/*
 * Builds a Machine from HeadlessOptions: the parsed key script goes into its backend, the rest
 * through MachineSettings into ConfigureMachine.
 */
#include <stdexcept>

#include "platform/text/sjis.h"
#include "platform/host/headless_backend.h"
#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"

namespace platform::testing {

std::unique_ptr<Machine> MakeHeadlessMachine(const HeadlessOptions& options) {
  auto m = std::make_unique<Machine>(MakeHeadlessBackend(ParseKeyScript(options.keys)));
  MachineSettings s;
  // The lambda captures this copy, so lookups still work after the caller's options are gone.
  const std::map<std::string, std::string> env = options.env;
  s.env = [env](const std::string& name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
  s.cwd = options.cwd;
  s.data_install_dir = options.data_install_dir;
  s.snap_dir = options.snap_dir;
  try {
    // Sjis throws on broken UTF-8 as well as on characters it has no code for; the bytes are then
    // passed on unchanged.
    s.command_tail = sjis::Sjis(options.command_tail);
  } catch (const std::invalid_argument&) {
    s.command_tail = options.command_tail;  // already Shift-JIS
  }
  s.clock_start = ParseCivilTime(options.clock);
  if (!s.clock_start) throw std::invalid_argument("clock is not YYYY-MM-DD HH:MM:SS: " + options.clock);
  s.printer_file_default = options.printer_file_default;
  ConfigureMachine(*m, std::move(s));
  return m;
}

}  // namespace platform::testing
