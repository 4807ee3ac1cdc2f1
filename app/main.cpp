// rikoro: the program host. The command name chooses the first program
// (rikoro, plant1..plant8); RIKORO_VIDEO chooses the backend.
#include <unistd.h>

#include <iostream>
#include <stdexcept>

#include "app/kit_home.h"
#include "app/kit_programs.h"
#include "platform/text/sjis.h"
#include "platform/host/headless_backend.h"
#include "platform/host/terminal_backend.h"
#include "platform/machine/kit_end.h"
#include "platform/machine/machine_core.h"
#include "platform/machine/program_host.h"
#include "platform/machine/setting_file.h"
#include "tools/check/run_checklist.h"
#ifdef RIKORO_HAVE_WINDOW
#include "platform/host/window_backend.h"
#endif

namespace {

constexpr std::size_t kKeyScriptLimit = 64 << 20;

// With the default fallback, an unset variable and one set to nothing both come out as "", so
// callers need only test for empty.
std::string EnvOr(const char* name, const char* fallback = "") {
  const char* v = std::getenv(name);
  return v ? v : fallback;
}

// Throws platform::ScriptError or std::runtime_error.
std::unique_ptr<platform::Backend> HeadlessFromEnv() {
  const std::string path = EnvOr("RIKORO_KEYS");
  std::string text;
  if (!path.empty()) {
    // It may be a FIFO another program writes; a signal while waiting for
    // it leaves the script empty, and the machine's first action ends the kit.
    std::string why;
    const auto read = platform::ReadSettingFile(path, kKeyScriptLimit, why);
    if (!read && !platform::PendingEndSignal())
      throw std::runtime_error("the key script " + path + " cannot be read (" + why + ")");
    text = read.value_or("");
  }
  return platform::MakeHeadlessBackend(platform::ParseKeyScript(text));
}

std::string CommandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    // One blank goes between arguments and none before the first: -A -K 3 becomes "-A -K 3".
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  try {
    return sjis::Sjis(tail);
  } catch (const std::invalid_argument&) {
    // Arguments that the Shift-JIS conversion rejects go on as the raw bytes, so an odd argument
    // does not stop the start.
    return tail;
  }
}

// Without a display the window would open nowhere: a terminal takes its
// place, and without one the user is told what to do.
bool HasDisplay() {
  // Only the variables are looked at; no connection is tried. SDL_VIDEODRIVER counts too, so a run
  // that names an SDL driver, such as dummy, still gets the window.
  return !EnvOr("DISPLAY").empty() || !EnvOr("WAYLAND_DISPLAY").empty() || !EnvOr("SDL_VIDEODRIVER").empty();
}

}  // namespace

int main(int argc, char** argv) {
  // Before any backend: SIGTERM, SIGHUP and SIGINT end the kit with its
  // outputs off, in every backend.
  platform::InstallEndSignals();
  // Before anything else, so every relative name is inside the kit's folder.
  if (const auto problem = EnterKitHome(EnvOr("RIKORO_HOME"), EnvOr("HOME"))) {
    std::cerr << "rikoro: " << *problem << "\n";
    return 1;
  }
  const std::string video = EnvOr("RIKORO_VIDEO");
  std::unique_ptr<platform::Backend> backend;
  try {
    if (video == "headless") {
      backend = HeadlessFromEnv();
    } else if (video == "terminal") {
      backend = platform::MakeTerminalBackend();
    } else if (video.empty() && !HasDisplay()) {
      if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::cerr << "rikoro: no display (DISPLAY is not set) and no terminal; start it from a desktop,\n"
                     "  or set RIKORO_VIDEO=terminal in a terminal, or RIKORO_VIDEO=headless with a key script\n";
        return 1;
      }
      std::cerr << "rikoro: no display; using this terminal (RIKORO_VIDEO=terminal)\n";
      backend = platform::MakeTerminalBackend();
    } else if (!video.empty() && video != "window") {
      std::cerr << "rikoro: RIKORO_VIDEO must be window, headless or terminal, not \"" << video << "\"\n";
      return 1;
    } else {
#ifdef RIKORO_HAVE_WINDOW
      backend = platform::MakeWindowBackend();
#else
      std::cerr << "rikoro: this build has no window; running headless\n";
      backend = HeadlessFromEnv();
#endif
    }
  } catch (const platform::ScriptError& e) {
    std::cerr << "rikoro: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "rikoro: " << e.what() << "\n";
    return 1;
  }

  platform::Machine m(std::move(backend));
  platform::MachineSettings s;
  s.snap_dir = EnvOr("RIKORO_SNAP");
  s.command_tail = CommandTail(argc, argv);
  // Only the run checklist reads the trace back, and only the running plant's.
  s.trace_keep = EnvOr("RIKORO_CHECKLIST") == "on" ? platform::MachineSettings::TraceKeep::kProgram
                                                   : platform::MachineSettings::TraceKeep::kNone;
  if (const std::string clock = EnvOr("RIKORO_CLOCK"); !clock.empty() && !m.Core().clock.real) {
    s.clock_start = platform::ParseCivilTime(clock);
    if (!s.clock_start) {
      std::cerr << "rikoro: RIKORO_CLOCK must be YYYY-MM-DD HH:MM:SS, not \"" << clock << "\"\n";
      return 2;
    }
  }
  try {
    platform::ConfigureMachine(m, std::move(s));
  } catch (const std::invalid_argument& e) {
    std::cerr << "rikoro: " << e.what() << "\n";
    return 2;
  }
  return platform::RunHost(m, ProgramOfCommand(argv[0]), KitPrograms(check::ShowRunChecklist));
}
