// Ports, printer, trace, snapshots and the machine's settings.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "platform/text/sjis.h"
#include "platform/machine/dos_file.h"
#include "platform/machine/composed_frame.h"
#include "platform/machine/kit_end.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_internal.h"
#include "platform/printer/printer_device.h"

namespace platform {

namespace internal {

namespace {
// The mask keeps the result at two digits: 0x40 gives "40" and 0x1FF gives "FF".
std::string Hex2(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X", v & 0xFFu);
  return buf;
}

// The settings' directory wins over the process's own. The error_code form of current_path does
// not throw on failure but gives an empty path.
std::filesystem::path CwdPath(const MachineCore& c) {
  if (!c.settings.cwd.empty()) return c.settings.cwd;
  std::error_code ec;
  return std::filesystem::current_path(ec);
}
}  // namespace

// A lookup function in the settings replaces the process environment completely: a name it does
// not know gives "" and is not looked for with getenv.
std::string Env(const MachineCore& c, const std::string& name) {
  if (c.settings.env) return c.settings.env(name).value_or("");
  const char* v = std::getenv(name.c_str());
  return v ? v : "";
}

std::string ProgramKey(std::string_view name) {
  std::string k(name);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes from 80h up would be where char is signed.
  for (char& ch : k) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // The test comes after the upper-casing, so "menu.exe" gives "MENU". A bare ".EXE" is not longer
  // than the ending and stays whole.
  if (k.size() > 4 && k.compare(k.size() - 4, 4, ".EXE") == 0) k.resize(k.size() - 4);
  return k;
}

// A setting's file that cannot take a line says so once and is closed; an
// end signal that cut the wait short is no trouble of the file's.
void WriteSettingLine(SettingFile& f, const std::string& name, const char* what, std::string_view bytes) {
  if (!f) return;
  std::string why;
  if (WriteSettingFile(f, bytes, why)) return;
  if (!PendingEndSignal()) std::cerr << "rikoro: the " << what << " file " << name << " cannot be written (" << why << ")\n";
  f = SettingFile();
}

bool Tracing(const MachineCore& c) {
  return c.trace_file || c.settings.trace_keep != MachineSettings::TraceKeep::kNone;
}

void Trace(MachineCore& c, const std::string& event) {
  if (!Tracing(c)) return;
  char stamp[32];
  // Stamped in the machine's time to the millisecond, so an event at one and a half seconds starts
  // with "1.500 ".
  std::snprintf(stamp, sizeof stamp, "%.3f ", NowSeconds(c.clock));
  std::string line = stamp + event;
  WriteSettingLine(c.trace_file, c.trace_name, "trace", line + '\n');
  // The kept copy has no line end. It is moved away last because the file's line is built from it
  // above.
  if (c.settings.trace_keep != MachineSettings::TraceKeep::kNone) c.trace.push_back(std::move(line));
}

void FlushPrintRun(MachineCore& c) {
  if (c.printer.run.empty()) return;
  std::string run;
  // The run is emptied before anything can fail, so a job that cannot be printed is dropped and
  // the next flush does not try it again.
  run.swap(c.printer.run);
  std::string event = "print";
  // The bytes 41h 42h are traced as "print 41 42", one line for the whole run.
  for (unsigned char b : run) event += " " + Hex2(b);
  Trace(c, event);
  const std::string setting = Env(c, "RIKORO_PRINTER");
  // With neither a setting nor a default file the job ends here: it has been traced but goes to no
  // printer.
  if (setting.empty() && !c.settings.printer_file_default) return;
  printer::PrinterChoice choice = printer::ChoosePrinter(setting);
  // A relative name is taken from the machine's current directory, which the settings may have
  // placed elsewhere than the process's.
  if (!choice.file.empty() && choice.file.is_relative()) choice.file = CwdPath(c) / choice.file;
  if (choice.kind != printer::PrinterKind::kRawFile) {
    // A printer that fails says why here; PrinterEnd tells the program.
    try {
      printer::PrintWait wait;
      wait.wake_fd = EndWakeFd();
      wait.stop = [] { return PendingEndSignal() != 0; };
      // RIKORO_LP_WAIT: seconds lp is given (a slow print server's choice).
      const std::string limit = Env(c, "RIKORO_LP_WAIT");
      char* end = nullptr;
      const double seconds = limit.empty() ? 0 : std::strtod(limit.c_str(), &end);
      // The whole text must be a number: "30" sets 30 seconds, while "30s" leaves end on the "s"
      // and the wait keeps its own limit. Anything above a day is cut to 86400.
      if (seconds > 0 && end && *end == 0) wait.seconds = std::min(seconds, 86400.0);
      printer::RenderJob(choice, run, wait);
    } catch (const std::exception& e) {
      std::cerr << "rikoro: the printer cannot print: " << e.what() << "\n";
      // The failure is noted and not thrown, since Snapshot, StartProgram and EndProgram flush too
      // and have to carry on. The flag stays until PrinterEnd reports it or PrinterSetup clears
      // it.
      c.printer.failed = true;
    }
    return;
  }
  const std::filesystem::path& file = choice.file;
  if (setting.empty()) {
    // The default file in the current directory is the kit's own: never
    // written through a link. RIKORO_PRINTER is the user's choice and may
    // be a device.
    bool created = false;
    try {
      const int fd = OpenWritable(file, O_APPEND, &created);
      // Closes the descriptor on every way out of the block, the throw below included.
      struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
      } closer{fd};
      DiskBudget unlimited;
      const WriteOutcome w = WriteOnce(fd, run, unlimited);
      if (w.error != 0) {
        // A file this write made and could not put a byte into goes again.
        if (created && w.written == 0) ::unlink(file.c_str());
        // Caught just below, so a failed write ends in the same message and flag as a failed open.
        throw DosError{w.error};
      }
    } catch (const DosError&) {
      std::cerr << "rikoro: the printer file " << file.string() << " cannot be written\n";
      c.printer.failed = true;
    }
    return;
  }
  // The user's file may be a FIFO or a device that is slow to take the job.
  std::string why;
  const SettingFile out = OpenSettingFile(file.string(), O_APPEND, why);
  if (!out || !WriteSettingFile(out, run, why)) {
    // An end signal silences the message, but the job still counts as failed.
    if (!PendingEndSignal()) std::cerr << "rikoro: the printer file " << file.string() << " cannot be written (" << why << ")\n";
    c.printer.failed = true;
  }
}

void WriteSnapshot(MachineCore& c, std::string_view name) {
  // The hook gets the name as the program gave it, before the replacements below, and runs even
  // when no snapshot directory is set.
  if (c.settings.on_snapshot) c.settings.on_snapshot(name);
  if (c.settings.snap_dir.empty()) return;
  // The name has to become a single file name inside the snapshot directory: "A/B" turns into
  // "A_B", and "", "." and ".." turn into "_".
  std::string base(name);
  for (char& ch : base)
    if (ch == '/' || ch == '\\' || static_cast<unsigned char>(ch) < 0x20) ch = '_';
  if (base.empty() || base == "." || base == "..") base = "_";
  std::error_code ec;
  std::filesystem::create_directories(c.settings.snap_dir, ec);
  const std::filesystem::path dir = c.settings.snap_dir;
  std::ofstream txt(dir / (base + ".txt"), std::ios::binary | std::ios::trunc);
  txt << TextSnapshot(c.text);
  if (!txt) std::cerr << "rikoro: snapshot " << (dir / (base + ".txt")).string() << " cannot be written\n";
  Frame frame;
  ComposeFrame(c.text, c.graphics, frame);
  try {
    WritePng(frame, (dir / (base + ".png")).string());
  } catch (const std::exception& e) {
    std::cerr << "rikoro: snapshot: " << e.what() << "\n";  // a snapshot never stops the program
  }
}

void NoteBoard(MachineCore& c) {
  const ChartSample s = SampleOf(c.board, NowNs(c.clock));
  // The chart in memory takes the change whether or not a chart file is open; SaveChart writes
  // from that copy.
  if (!RecordChange(c.chart, s)) return;
  WriteSettingLine(c.chart_file, c.chart_name, "chart", ChartCsvRow(s));
}

void SaveChart(MachineCore& c) {
  static const std::string kSaved = sjis::Sjis(u8"保存: ");
  static const std::string kRefused = sjis::Sjis(u8"保存できません");
  // Cleared before the first way out, so one request leads to one attempt, successful or not.
  c.chart_save_wanted = false;
  c.dirty = true;
  // The pupils' data directory, as the trainer finds it; else the current one.
  std::string dir = Env(c, "rkdata");
  if (dir.empty()) dir = Env(c, "RKDATA");
  try {
    // The rest of the path is built in Shift-JIS, like the note on the board. A directory name
    // that has no such form ends the save with the refusal note.
    dir = sjis::Sjis(dir);
  } catch (const std::invalid_argument&) {
    c.board.chart_note = kRefused;
    return;
  }
  if (!dir.empty() && dir.back() != '\\' && dir.back() != ':') dir += '\\';
  const std::string csv = ChartCsv(c.chart);
  // Takes the first free number: with CHART001.CSV and CHART002.CSV present the chart goes into
  // CHART003.CSV. Existing files are left alone, and when all 999 names are taken the loop runs
  // out into the refusal below.
  for (int n = 1; n <= 999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "CHART%03d.CSV", n);
    try {
      WriteNewFileAt(c, dir + name, csv);
      c.board.chart_note = kSaved + name;
      return;
    } catch (const DosError& e) {
      if (e.code == dos_error::kFileExists) continue;
      // Another number would not help against any other error, so the search stops here.
      std::cerr << "rikoro: the chart cannot be saved: DOS error " << e.code << "\n";
      break;
    }
  }
  c.board.chart_note = kRefused;
}

// Writes to the bus directly because Machine::Out would pass a Boundary, which can serve traps and
// throw. The trace lines are therefore made here, in the same form as Out's.
void PortsAtRest(MachineCore& c) {
  Trace(c, "out 40 00");
  BusOut(c.bus, kPortOutputs, 0);
  Trace(c, "out 32 00");
  BusOut(c.bus, kPort8251, 0);
}

void AttachBoardDevices(MachineCore& c) {
  // The handlers below keep this pointer, so the core must stay at its address for as long as the
  // bus can call them.
  MachineCore* core = &c;
  c.bus.devices[kPortOutputs] = {nullptr, [core](std::uint8_t v) {
                                   // The board takes the new value before NoteBoard samples it;
                                   // the other way round the chart would miss this change.
                                   core->board.outputs = v;
                                   core->dirty = true;
                                   NoteBoard(*core);
                                   if (core->device) core->device->SetOutputs(v);
                                 }};
  // A real device's readings are fresh when a program reads them.
  c.bus.devices[kPortInput] = {[core] {
                                 PollDevice(*core, true);
                                 return DigitalInputByte(core->board);
                               },
                               nullptr};
  c.bus.devices[kPort8251] = {[core] { return Ad232Status(core->ad232, core->board); },
                              [core](std::uint8_t v) {
                                // The poll has to come before the command, which is given the
                                // board and so works with the readings just taken in.
                                if (v == kUsartDtr) PollDevice(*core, true);  // a conversion starts
                                Ad232Command(core->ad232, v, core->board);
                              }};
  c.bus.devices[kPortDisplay] = {[core] {
                                   // The retrace bit follows the machine's clock. Machine::In
                                   // passes a Boundary before each read, so time moves on even in
                                   // a loop that does nothing but poll this port.
                                   return static_cast<std::uint8_t>(kDisplayFifoEmpty |
                                                                    (InRetrace(NowNs(core->clock)) ? kDisplayRetrace : 0));
                                 },
                                 nullptr};
}

}  // namespace internal

using namespace internal;

void ConfigureMachine(Machine& m, MachineSettings settings) {
  MachineCore& c = m.Core();
  // Stored before anything else, because Env looks in these settings and the steps below depend on
  // it.
  c.settings = std::move(settings);
  c.clock.start_civil = c.settings.clock_start ? *c.settings.clock_start : HostLocalCivilNow();
  AttachIoDevice(c);
  if (const std::string speed = Env(c, "RIKORO_SPEED"); !speed.empty()) {
    const auto rate = ParseRate(speed);
    // A speed that cannot be read stops the setup with an exception, unlike a trace or chart file
    // that cannot be opened, which costs a message and is then done without.
    if (!rate) throw std::invalid_argument("RIKORO_SPEED: \"" + speed + "\" is not 1, 0.5, 0.25 or 0.125");
    SetClockRate(c.clock, *rate, false);
    // The board holds its own copy of the rate, which must agree with the clock's.
    c.board.rate_shift = *rate;
  }
  // Each waits (up to kSettingFileWaitSeconds) for a FIFO's reader; a signal
  // meanwhile leaves the rest unopened, and the first action ends the kit.
  const auto open_setting = [&c](const char* setting, const char* what, SettingFile& f, std::string& name) {
    // The name is kept beside the file because WriteSettingLine needs it for its message if a
    // later write fails.
    name = Env(c, setting);
    if (name.empty()) return;
    std::string why;
    f = OpenSettingFile(name, O_TRUNC, why);
    if (!f && !PendingEndSignal()) std::cerr << "rikoro: the " << what << " file " << name << " cannot be written (" << why << ")\n";
  };
  open_setting("RIKORO_TRACE", "trace", c.trace_file, c.trace_name);
  open_setting("RIKORO_CHART", "chart", c.chart_file, c.chart_name);
  if (c.chart_file) {
    // NoteBoard adds a row per change from now on, so samples already in the chart are written
    // here, behind the header.
    std::string rows = ChartCsvHeader();
    for (const ChartSample& s : c.chart.samples) rows += ChartCsvRow(s);
    WriteSettingLine(c.chart_file, c.chart_name, "chart", rows);
  }
}

void Machine::Out(int port, std::uint8_t value) {
  // The boundary comes first: due traps are served and time has advanced before the value reaches
  // the port. If a handler throws, the write does not happen.
  Boundary(*core_);
  if ((port == kPortOutputs || port == kPort8251) && Tracing(*core_)) Trace(*core_, "out " + Hex2(static_cast<unsigned>(port)) + " " + Hex2(value));
  BusOut(core_->bus, port, value);
}

// Passes no Boundary, so noting an event costs no virtual time and serves no traps.
void Machine::PlantEvent(std::string_view event) {
  if (Tracing(*core_)) Trace(*core_, std::string(event));
}

std::uint8_t Machine::In(int port) {
  Boundary(*core_);
  return BusIn(core_->bus, port);
}

void Machine::PrinterSetup() {
  Boundary(*core_);  // ends the byte run of the job before
  // Cleared after the boundary, since flushing the job before may itself set the flag, and that
  // failure must not be charged to the new job.
  core_->printer.failed = false;
}

void Machine::PrinterEnd() {
  // The bytes go out at this flush at the latest, so a failure may show only now. The flag is
  // cleared before the throw, and the program hears of it once.
  FlushPrintRun(*core_);
  if (core_->printer.failed) {
    core_->printer.failed = false;
    throw DosError{dos_error::kDeviceFault};
  }
}

void Machine::PrinterByte(std::uint8_t byte) {
  // An ordinary Boundary would end the run after each byte; this one lets a row of bytes gather
  // into one job.
  BoundaryInPrintRun(*core_);
  core_->printer.run += static_cast<char>(byte);
  // This record keeps growing, while the run is emptied at each flush.
  core_->printed += static_cast<char>(byte);
}

void Machine::Snapshot(std::string_view name) {
  FlushPrintRun(*core_);
  WriteSnapshot(*core_, name);
}

std::string Machine::Environ(std::string_view name) {
  Boundary(*core_);
  std::string v = Env(*core_, std::string(name));
  try {
    return sjis::Sjis(v);  // host settings are UTF-8; the programs see Shift-JIS
  } catch (const std::invalid_argument&) {
    // A value that cannot be converted is handed over with its bytes unchanged.
    return v;
  }
}

std::string Machine::CommandTail() {
  Boundary(*core_);
  const std::string& t = core_->settings.command_tail;
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  std::string out;
  for (; i < t.size(); ++i) {
    const auto b = static_cast<unsigned char>(t[i]);
    // The pair 83h 61h passes unchanged, though 61h alone would become 41h. A lead byte at the
    // very end has no partner and goes through the other branch, which leaves it as it is.
    if (sjis::IsLead(b) && i + 1 < t.size()) {
      out += t[i];
      out += t[++i];  // a trail byte is never a letter to upper-case
    } else {
      out += static_cast<char>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
    }
  }
  return out;
}

void Machine::StartProgram(std::string_view name) {
  // The throw leaves the calling program at once, so the bytes gathered so far are sent off first.
  FlushPrintRun(*core_);
  throw StartProgramRequest{std::string(name)};
}

bool Machine::ProgramPresent(std::string_view name) {
  Boundary(*core_);
  // The list is compared in ProgramKey's form: "menu.exe" finds the entry "MENU", and an entry
  // kept in any other form would not be found.
  const std::string k = ProgramKey(name);
  for (const std::string& p : core_->programs)
    if (p == k) return true;
  return false;
}

void Machine::EndProgram(int status) {
  // As in StartProgram, the last job goes out before the exception unwinds the program.
  FlushPrintRun(*core_);
  throw EndProgramRequest{status};
}

}  // namespace platform
