// The kit in a browser page: the trainer first, on the web backend, with
// the data directory the mirror of the page's store (page_folder.js).
//   ?keys=WAIT%2016,F1   a key script, its items separated by commas
//   ?clock=YYYY-MM-DD HH:MM:SS   where the clock starts
//   ?io=board|firmata    the devices behind the ports
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/kit_programs.h"
#include "platform/host/web/web_backend.h"
#include "platform/host/web/web_shared_folder.h"
#include "platform/machine/machine_core.h"
#include "platform/machine/program_host.h"

// clang-format off
EM_JS(char*, rk_param, (const char* name), { return Rikoro.param(UTF8ToString(name)); });
EM_JS(void, rk_ended, (int status, const char* why), { Rikoro.ended(status, UTF8ToString(why)); });
// clang-format on

namespace {

// Where page.js mounts the browser's storage, and where RIKORO.DAT is built in.
constexpr const char* kDataDir = "/rikoro";
constexpr const char* kKitDir = "/kit";
constexpr const char* kPrinterFile = "RIKORO.PDF";

std::string Param(const char* name) {
  char* v = rk_param(name);
  if (v == nullptr) return "";
  std::string s(v);
  std::free(v);
  return s;
}

int Fail(int status, const std::string& why) {
  std::cerr << "rikoro: " << why << "\n";
  rk_ended(status, why.c_str());
  return status;
}

}  // namespace

int main() {
  // emscripten's process starts with umask 0777, which would give the kit's
  // files no permissions at all: a saved program could not be read back.
  ::umask(022);
  std::string keys = Param("keys");
  for (char& ch : keys)
    if (ch == ',') ch = '\n';
  std::vector<platform::ScriptItem> script;
  try {
    script = platform::ParseKeyScript(keys);
  } catch (const platform::ScriptError& e) {
    return Fail(2, std::string("?keys=: ") + e.what());
  }
  platform::Machine m(platform::MakeWebBackend(std::move(script)));
  platform::MachineSettings s;
  // A board connected on Web Serial stands where a serial device file would.
  std::string io = Param("io");
  if (io == "firmata") io = "firmata:web-serial";
  s.env = [io](const std::string& name) -> std::optional<std::string> {
    if (name == "RIKORO_IO" && !io.empty()) return io;
    if (const char* v = std::getenv(name.c_str())) return std::string(v);
    // The page's printer makes a PDF per job (RIKORO.PDF, RIKORO-2.PDF, ...):
    // a pupil's browser opens and prints it, which a raw byte stream is not.
    if (name == "RIKORO_PRINTER") return std::string(kPrinterFile);
    return std::nullopt;
  };
  s.cwd = kDataDir;
  s.trace_keep = platform::MachineSettings::TraceKeep::kNone;  // nothing on the page reads it back
  s.shared_folder = platform::MakeWebSharedFolder(kDataDir);
  s.data_install_dir = kKitDir;
  if (const std::string clock = Param("clock"); !clock.empty()) {
    s.clock_start = platform::ParseCivilTime(clock);
    if (!s.clock_start) return Fail(2, "?clock= must be YYYY-MM-DD HH:MM:SS, not \"" + clock + "\"");
  }
  platform::ConfigureMachine(m, std::move(s));
  const int status = platform::RunHost(m, "RIKORO", KitPrograms());
  rk_ended(status, "");
  return status;
}
