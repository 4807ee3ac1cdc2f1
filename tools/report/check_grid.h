#pragma once
// rikoro-check's grid (its --csv) read back, so the class table can say
// whether each pupil's latest program worked. Columns are found by their
// headers: "program", "run", an overall column if the grid has one, and
// every other column a check.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/report/daily_log.h"

namespace report {

inline constexpr std::uintmax_t kMaxGridBytes = 64 * 1024 * 1024;

enum class GridOutcome { kPass, kFail, kNotReached };

struct GridRowVerdicts {
  std::string program;
  std::string folder;               // the data directory it came from, where the grid says

  std::string run;                  // how the run ended, as the grid says it
  GridOutcome overall = GridOutcome::kNotReached;
  std::vector<std::string> failed;  // the failed checks' names (Japanese)
};

struct CheckGrid {
  std::string file;
  std::vector<std::string> checks;                  // the checks' names (Japanese)
  std::multimap<std::string, GridRowVerdicts> programs;  // by program name: one per folder

  // The row of a program of the data directory `data_dir`: the one of that
  // folder (by its last name); when the grid has no row of that folder, the
  // only row of that program (nothing when several folders have it).
  const GridRowVerdicts* Find(const std::string& program, const std::string& data_dir) const;
};

// Throws std::runtime_error when the bytes are no rikoro-check grid. Rows
// it cannot use go to `skipped`.
CheckGrid ParseCheckGrid(std::string_view csv, const std::string& file, std::vector<Skipped>& skipped);

}  // namespace report
