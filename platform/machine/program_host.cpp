/*
 * Runs programs on one machine, one after another, until one ends, fails or cannot be found.
 * Programs leave by throwing: a start request goes round the loop with a new name, while an end
 * request or a failure sets the status and breaks out. Each way out of the loop leads to the same
 * closing steps, so printing, device, trace and last snapshot are handled in one place.
 */
#include "platform/machine/program_host.h"

#include <iostream>

#include "platform/text/sjis.h"
#include "platform/machine/kit_end.h"
#include "platform/machine/machine_core.h"
#include "platform/machine/machine_internal.h"

namespace platform {

using namespace internal;

namespace {

const char* DosErrorText(int code) {
  switch (code) {
    case dos_error::kFileNotFound: return "file not found";
    case dos_error::kDiskFull: return "disk full";
    case dos_error::kInputPastEnd: return "input past end of file";
    case dos_error::kBadFileName: return "bad file name";
    case dos_error::kPermissionDenied: return "permission denied";
    case dos_error::kDiskNotReady: return "disk not ready";
    default: return "DOS error";
  }
}

// A fresh program: no traps of the one before (their handlers point into
// its state), the console and typed-ahead keys kept.
void FreshProgramState(MachineCore& c) {
  for (TrapSlot& t : c.keys.traps) t = TrapSlot{};
  // Traps already waiting go with their slots, so none is carried over into the next program.
  c.keys.pending_traps.clear();
}

int Failed(MachineCore& c, const std::string& name, const std::string& why) {
  std::cerr << "rikoro: " << name << " stopped: " << why << "\n";
  // The outputs go off before the host writes its "end" line, so a failed program does not leave
  // the board driven.
  AllOutputsOff(c);
  return 1;
}

}  // namespace

int RunHost(Machine& m, const std::string& first, const std::map<std::string, ProgramEntry>& programs) {
  MachineCore& c = m.Core();
  c.programs.clear();
  // Names are stored in the same form that start requests are reduced to, so "plant2.exe" and
  // "PLANT2" are one program.
  for (const auto& [name, entry] : programs) c.programs.push_back(ProgramKey(name));
  std::string name = ProgramKey(first);
  int status = 0;
  for (bool first_program = true;; first_program = false) {
    auto it = programs.end();
    // A scan instead of a map lookup, because the caller's keys need not be in ProgramKey form. If
    // two keys reduce to the same name, the later one in map order is taken.
    for (auto p = programs.begin(); p != programs.end(); ++p)
      if (ProgramKey(p->first) == name) it = p;
    if (it == programs.end()) {
      status = Failed(c, name, "no such program");
      break;
    }
    if (!first_program) c.settings.command_tail.clear();  // a started program gets no command line
    FreshProgramState(c);
    // In this mode the trace holds only the lines of the program now starting.
    if (c.settings.trace_keep == MachineSettings::TraceKeep::kProgram) c.trace.clear();
    Trace(c, "start " + name);
    try {
      it->second(m);
      // A program that simply returns counts as a normal end with status 0.
      status = 0;
      break;
    } catch (const StartProgramRequest& r) {
      // The old program's open print run is closed before the next "start" line is traced.
      FlushPrintRun(c);
      name = ProgramKey(r.name);
      continue;
    } catch (const EndProgramRequest& e) {
      status = e.status;
      break;
    } catch (const DosError& e) {
      status = Failed(c, name, "DOS error " + std::to_string(e.code) + " (" + DosErrorText(e.code) + ")");
      break;
    } catch (const Restart&) {
      status = Failed(c, name, "a restart left the program");
      break;
    } catch (const std::exception& e) {
      status = Failed(c, name, e.what());
      break;
    } catch (...) {
      status = Failed(c, name, "an unknown failure");
      break;
    }
  }
  // The order matters for the trace: the print run and the device are finished first, so that
  // "end" follows whatever they write.
  FlushPrintRun(c);
  EndDevice(c);
  Trace(c, "end " + std::to_string(status));
  m.Snapshot("last");
  return status;
}

}  // namespace platform
