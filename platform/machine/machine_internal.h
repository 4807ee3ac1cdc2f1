#pragma once
// The machine's working parts, shared by its source files. Everything acts
// on MachineCore; the Machine methods are thin calls into these.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine/machine_core.h"

namespace platform::internal {

// The fixed cost of one machine call in virtual time.
inline constexpr std::int64_t kCallCostNs = 2'000;
// How long keys after a SHIFT change wait for the program to read SHIFT.
inline constexpr std::int64_t kShiftHoldNs = 50'000'000;

// The action boundary of every call: events in, armed traps served,
// virtual time advanced, a frame presented when due.
void Boundary(MachineCore& c);
// The same, but the printer's byte run stays open (PrinterByte).
void BoundaryInPrintRun(MachineCore& c);
// Headless: throws EndProgramRequest{0} once the script's last second is over.
void CheckScriptEnd(const MachineCore& c);
// Takes the backend's due events and handles them; runs no handler. True
// when it handled one.
bool TakeEvents(MachineCore& c);
// Runs the handlers of pending trapped keys (nested; not re-entered).
void ServeTraps(MachineCore& c);
// Shows the frame once it is due (a retrace period after the last). Before
// a wait the program's picture is complete, and it is shown up to
// kFrameEarlyNs early: the frames then follow a program that draws at each
// retrace, instead of falling a little further behind it each time and
// costing a second wake per retrace.
void PresentIfDue(MachineCore& c, std::int64_t early_ns = 0);
inline constexpr std::int64_t kFrameEarlyNs = kFrameNs / 4;
// Lets time pass until `until_ns`. With `end_on_key` traps are served on the
// way and the wait ends when a key waits in the buffer; without, events are
// taken in but their handlers wait for the next call.
void PassTime(MachineCore& c, std::int64_t until_ns, bool end_on_key);
// The idle key wait on the real clock: sleeps until something the program
// can see has changed (a key in the buffer, a trap served, the SHIFT state or
// any other host event), a frame or a step of a moving chart is due, or a
// long bound has passed.
void IdleWaitReal(MachineCore& c);
// Virtual time only: moves the clock on.
void Advance(MachineCore& c, std::int64_t ns);

void Trace(MachineCore& c, const std::string& event);
// Whether a trace line goes anywhere: a running program writes its ports far
// more often than anyone reads a trace, so its lines are made only then.
bool Tracing(const MachineCore& c);
// The board's signals may have changed: the chart (and RIKORO_CHART) gets a
// row when they did.
void NoteBoard(MachineCore& c);
// The clock's rate or pause changes now (traced, shown on the board).
void ChangeClock(MachineCore& c, int rate_shift, bool paused);
// The board's save button: the chart into a new file in the data directory.
void SaveChart(MachineCore& c);
// A new file linked into place, without an action boundary.
void WriteNewFileAt(MachineCore& c, std::string_view name, std::string_view bytes);
void FlushPrintRun(MachineCore& c);
void WriteSnapshot(MachineCore& c, std::string_view name);
// Outputs and converter lines at rest (0 to 40h and 32h), without a boundary.
void PortsAtRest(MachineCore& c);
void AttachBoardDevices(MachineCore& c);
// The real device: opened from RIKORO_IO and RIKORO_PINS (throws
// std::invalid_argument), its reports taken in (at most every half
// millisecond unless `now`), and at the end all outputs off and a line on
// the terminal about what went wrong with it.
void AttachIoDevice(MachineCore& c);
void PollDevice(MachineCore& c, bool now);
void EndDevice(MachineCore& c);
// Environment variable of the machine's settings; "" when unset.
std::string Env(const MachineCore& c, const std::string& name);
// Upper case without ".EXE".
std::string ProgramKey(std::string_view name);

}  // namespace platform::internal
