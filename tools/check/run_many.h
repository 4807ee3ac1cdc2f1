#pragma once
// Many saved programs run and judged on several threads at once, each row
// handed on in the programs' order, so the grid is the same whatever the
// number of threads. Only a few rows are in flight at a time.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/check/checklist.h"
#include "tools/check/grid.h"
#include "tools/check/run_record.h"

namespace check {

struct ProgramFile {
  std::filesystem::path file;
  std::string folder;  // the data directory as given, or the file's own folder
};

struct RunSettings {
  int plant = 1;
  double minutes = 10;
  MatPattern mat;
  Limits limits = DefaultLimits();
  unsigned jobs = 1;  // threads; 1 runs everything on the calling thread
};

// A judged program, drawn for the grid, or why it could not be read (then
// `row` has only its name).
struct JudgedProgram {
  DrawnRow row;
  std::string unreadable;
};

// Calls `take` once per program, in order, on the calling thread. An error
// of a run (no temporary directory, say) is thrown after the rows before it.
void RunEach(const RunSettings& settings, const std::vector<ProgramFile>& programs,
             const std::function<void(JudgedProgram&)>& take);

// The threads to use by default: one per processor, at most four.
unsigned DefaultJobs();

}  // namespace check
