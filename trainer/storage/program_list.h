#pragma once
// The saved programs in the data directory, and the grid the pupil picks
// one of them on (load, my command, file deletion).
#include <string>
#include <string_view>

#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

inline constexpr int kProgramListEntries = 112;  // ProgramList entries 1..112; 0 stays empty
inline constexpr int kGridEntries = 105;         // 21 rows of 5 names

// Fills ProgramList with the names without extension in DataDir, in the
// order the directory yields them. A missing data disk is DosError{71}.
void ReadProgramList(Trainer& t, platform::Machine& m);
// The screen every program-list command starts from: text window rows 1..24
// cleared, the graphics above the key row (y 0..fill_bottom) in colour 0,
// ProgramList read, the text window cleared again.
void PrepareProgramListScreen(Trainer& t, platform::Machine& m, int fill_bottom = 384);
// 1 when a file of exactly that name exists (in the current directory), else 0.
int FileExists(platform::Machine& m, std::string_view name);
// The same inside the data directory.
int DataFileExists(const Trainer& t, platform::Machine& m, std::string_view name);
// The program grid: true with the chosen name in ProgramName, false when
// cancelled (Escape). The caller has drawn the title row and read the list.
bool PickProgram(Trainer& t, platform::Machine& m);
// DataDir + name for a program file. A name that is not a plain file name
// never reaches a path: DosError{64}.
std::string ProgramFilePath(const Trainer& t, std::string_view name);

// Puts ProgramName back on every way out of a command (also when STOP or
// HELP abandons it), since these commands never rename the program.
struct KeepProgramName {
  explicit KeepProgramName(Trainer& trainer) : t(trainer), saved(trainer.ProgramName) {}
  ~KeepProgramName() { t.ProgramName = saved; }
  KeepProgramName(const KeepProgramName&) = delete;
  KeepProgramName& operator=(const KeepProgramName&) = delete;
  Trainer& t;
  std::string saved;
};
