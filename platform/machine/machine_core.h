#pragma once
// Everything the machine keeps. Tests read the planes, the trace and the
// printed bytes from here.
#include <chrono>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices/io_device.h"
#include "platform/devices/signal_off.h"
#include "platform/machine/backend.h"
#include "platform/machine/clock.h"
#include "platform/machine/graphics_plane.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/port_chart.h"
#include "platform/machine/ports.h"
#include "platform/machine/setting_file.h"
#include "platform/machine/shared_folder.h"
#include "platform/machine/text_plane.h"

namespace platform {

// How the machine meets its host; set once when it is made.
struct MachineSettings {
  // The environment the programs see (also RIKORO_DRIVE_X, RIKORO_DATA,
  // RIKORO_PRINTER); nullopt when unset. Empty: the process environment.
  std::function<std::optional<std::string>(const std::string&)> env;
  std::string cwd;               // host directory of the DOS current directory; "" = the process's
  std::string data_install_dir;  // tried for RIKORO.DAT before <exe>/../data
  // Called with the name of each snapshot (a key script's SNAP, the end's
  // "last"), files or not: how a test looks at the screen at a given moment.
  std::function<void(std::string_view name)> on_snapshot;
  std::string snap_dir;          // "" = snapshots are not written
  std::string command_tail;      // Shift-JIS, as typed
  std::optional<std::int64_t> clock_start;  // local calendar seconds; default: host local time
  // Without RIKORO_PRINTER the printer appends to RIKORO.PRN in the current
  // directory; the test fixture keeps the bytes in memory only.
  bool printer_file_default = true;
  // Which trace lines stay in MachineCore::trace (RIKORO_TRACE gets them
  // all, whatever this says): a kit that runs all day keeps none unless a
  // reader asked for them.
  enum class TraceKeep {
    kAll,      // tests and rikoro-check read the whole run
    kProgram,  // since the running program started (the run checklist)
    kNone,
  };
  TraceKeep trace_keep = TraceKeep::kAll;
  // The current directory as the mirror of a folder shared with other
  // writers (the web page's storage); null: the directory is the kit's own.
  std::shared_ptr<SharedFolder> shared_folder;
};

// A seam for tests: a byte budget for everything written to files. When it
// runs out, the write that overruns it fails with "disk full" (61).
struct DiskBudget {
  std::optional<std::int64_t> bytes_left;
};

// A seam for tests: called by WriteNewFile between its last check and the
// link that puts the finished file into place, with the DOS name.
using BeforeLink = std::function<void(const std::string& dos_name)>;

// Printer bytes are kept as runs: a run is the bytes sent by consecutive
// PrinterByte calls; any other machine call (PrinterSetup too) ends it. Each
// run gives one trace line "print <bytes hex>" and is appended to the
// printer file (RIKORO_PRINTER, else RIKORO.PRN in the current directory:
// the machine does not know the trainer's data directory).
struct PrinterState {
  std::string run;
  bool failed = false;  // a run of this job could not be printed
};

struct MachineCore {
  TextPlane text;
  GraphicsPlane graphics;
  // One line per event: "<virtual seconds, 3 decimals> <event> <args>",
  // as RIKORO_TRACE writes them (tone, bell, out, start, end, file, print).
  // File names in the trace are UTF-8. Kept as MachineSettings::trace_keep says.
  std::vector<std::string> trace;
  // Every byte sent to the printer since the machine started.
  std::string printed;

  // ---- the machine's own fields ----
  MachineSettings settings;
  std::unique_ptr<Backend> backend;
  Clock clock;
  Keyboard keys;
  BoardState board;
  Ad232 ad232;
  PortBus bus;
  // The real device behind ports 40h, 42h and 32h (RIKORO_IO); none: the board.
  std::unique_ptr<devices::IoDevice> device;
  devices::SignalOff device_signals;  // goes before the device does
  std::chrono::steady_clock::time_point device_polled{};
  PrinterState printer;
  std::shared_ptr<DiskBudget> disk = std::make_shared<DiskBudget>();
  BeforeLink before_link;
  // Devices beyond the bus's ports add their own all-off here; every way
  // the kit ends runs them (AllOutputsOff in platform/machine/kit_end.h).
  std::vector<std::function<void()>> all_off;
  SettingFile trace_file;  // RIKORO_TRACE; closed for good once a write fails
  std::string trace_name;
  // The timing chart since the machine started; RIKORO_CHART gets each row.
  PortChart chart;
  SettingFile chart_file;  // RIKORO_CHART, likewise
  std::string chart_name;
  bool chart_save_wanted = false;  // the board's button: saved at the next boundary
  bool data_file_missing_told = false;  // RIKORO.DAT was in none of its places (said once)
  std::int64_t chart_shown_step = -1;  // the chart's step in the frame shown last
  std::deque<HostEvent> events;              // taken from the backend, not yet handled
  std::optional<std::int64_t> script_end_ns; // headless: when the process ends (host time)
  bool unsaved_work = false;                 // as the program last said (NoteUnsavedWork)
  bool dirty = true;                         // screen or board changed since the last frame
  std::unique_ptr<Frame> frame = std::make_unique<Frame>();  // the frame shown, redone where it changed
  std::unique_ptr<ComposedFrom> frame_from = std::make_unique<ComposedFrom>();
  std::int64_t next_frame_ns = 0;            // host time
  // Program names the host knows (upper case, no ".EXE").
  std::vector<std::string> programs{"RIKORO", "PLANT1", "PLANT2", "PLANT3", "PLANT4",
                                    "PLANT5", "PLANT6", "PLANT7", "PLANT8"};
};

// Sets the machine's settings: the clock's start and rate (RIKORO_SPEED), the
// trace and chart files (RIKORO_TRACE, RIKORO_CHART), the device behind the ports (RIKORO_IO, RIKORO_PINS; a
// setting that cannot be used throws std::invalid_argument naming it).
// Call once, before the first program runs.
class Machine;
void ConfigureMachine(Machine& m, MachineSettings settings);

}  // namespace platform
