#pragma once
// Saved-program files (20 lines) and the hand-over file "RIKORO$$" (27 lines),
// Shift-JIS with CR LF, read and written through the machine's DOS files.
#include <string>
#include <string_view>

#include "common/step_text.h"
#include "platform/machine/machine.h"

// Everything that crosses a simulator visit.
struct HandOver {
  StepTexts Steps{};
  std::string ProgramName;
  std::string LogSwitch;
  std::string LastCommand;
  std::string CommandStartTime;
  double LogSequence = 0;
  double LoopSpeed = 0;
  std::string CommandLine;
};

inline constexpr const char* kHandOverFile = "RIKORO$$";

// The most that is read of a saved program or a hand-over file: 20 or 27
// lines of a few dozen bytes are what the kit writes.
inline constexpr std::size_t kProgramFileLimit = 1u << 20;
inline constexpr std::size_t kHandOverFileLimit = 1u << 20;

// Steps 1..20 from a saved program; missing lines are empty steps, lines
// after the 20th are ignored.
StepTexts ReadProgramFile(platform::Machine& m, std::string_view dos_name);
void WriteProgramFile(platform::Machine& m, std::string_view dos_name, const StepTexts& steps);

// Throws platform::DosError{62} when the file has fewer than 27 lines.
HandOver ReadHandOver(platform::Machine& m, std::string_view dos_name = kHandOverFile);
void WriteHandOver(platform::Machine& m, const HandOver& h, std::string_view dos_name = kHandOverFile);

// A program name that may reach a path: a plain file name of 1..8
// characters, no separator, no drive, no "." or "..".
bool IsPlainProgramName(std::string_view sjis_name);
