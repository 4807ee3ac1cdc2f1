// rikoro-check --plant N [--minutes M] [--html FILE] [--csv FILE] [--limit NAME=SECONDS]...
//              [--mat FIRST,STAND,EVERY] PROGRAM_OR_DATADIR...
// Runs each saved program in PLANTn headlessly in virtual time and judges it
// against the plant's checklist.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "tools/check/checklist.h"
#include "tools/check/grid.h"
#include "tools/check/run_record.h"
#include "tools/common/output_file.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: rikoro-check --plant N [--minutes M] [--html FILE] [--csv FILE] [--limit NAME=SECONDS]...\n"
    "                    [--mat FIRST,STAND,EVERY] PROGRAM_OR_DATADIR...\n"
    "  Runs each saved program (a data directory: every file without extension) in PLANT N\n"
    "  for M machine minutes (default 10) and judges it against the plant's checklist.\n"
    "  --mat      PLANT1's person: steps on FIRST s into the run, stands STAND s, every EVERY s (5,6,30)\n"
    "  --limit    open_within=1 close_within=10 reopen_within=0.5 doorway_after=1.6 yellow_min=2\n"
    "             all_red_min=0.5 green_within=60 step_slack=0.5\n"
    "  --html     the grid as a printable page;  --csv  the grid as CSV (UTF-8 with BOM)\n";

int Usage(const std::string& why) {
  std::cerr << "rikoro-check: " << why << "\n" << kUsage;
  return 2;
}

double Number(const std::string& text, const std::string& what) {
  std::size_t used = 0;
  double v = 0;
  try {
    v = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || !(v >= 0)) throw std::invalid_argument("not a number for " + what + ": " + text);
  return v;
}

// Saved programs: files without extension, in name order.
std::vector<fs::path> ProgramsIn(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name.find('.') == std::string::npos && name != "RIKORO$$") found.push_back(e.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

bool WriteText(const fs::path& file, const std::string& text) {
  const std::string why = tools::WriteOutputFile(file, text);
  if (!why.empty()) std::cerr << "rikoro-check: cannot write " << file.string() << ": " << why << "\n";
  return why.empty();
}

// The host name of a program as the plant's heading shows it.
std::string SjisName(const std::string& utf8) {
  try {
    return sjis::Sjis(utf8);
  } catch (const std::exception&) {
    return std::string(1, '?');
  }
}

// The tool's own directory for the hand-over file, removed at the end.
struct WorkDir {
  fs::path path;
  WorkDir() {
    std::string pattern = (fs::temp_directory_path() / "rikoro-check-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    path = pattern;
  }
  ~WorkDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

int main(int argc, char** argv) {
  int plant = 0;
  double minutes = 10;
  std::string html, csv;
  check::Limits limits = check::DefaultLimits();
  check::MatPattern mat;
  std::vector<std::string> inputs;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "-h" || arg == "--help") {
        std::cout << kUsage;
        return 0;
      }
      const bool valued = arg == "--plant" || arg == "--minutes" || arg == "--html" || arg == "--csv" || arg == "--limit" || arg == "--mat";
      if (valued) {
        if (i + 1 >= argc) return Usage(arg + " needs a value");
        const std::string v = argv[++i];
        if (arg == "--plant") plant = static_cast<int>(Number(v, arg));
        if (arg == "--minutes") minutes = Number(v, arg);
        if (arg == "--html") html = v;
        if (arg == "--csv") csv = v;
        if (arg == "--limit") check::SetLimit(limits, v);
        if (arg == "--mat") {
          std::vector<double> parts;
          std::string part;
          for (std::istringstream in(v); std::getline(in, part, ',');) parts.push_back(Number(part, arg));
          if (parts.size() != 3) return Usage("--mat is FIRST,STAND,EVERY");
          mat = {parts[0], parts[1], parts[2]};
        }
        continue;
      }
      if (arg.starts_with("-")) return Usage("unknown option " + arg);
      inputs.push_back(arg);
    }
  } catch (const std::invalid_argument& e) {
    return Usage(e.what());
  }
  if (plant < 1 || plant > 4) return Usage("--plant is 1, 2, 3 or 4");
  if (minutes <= 0 || minutes > 24 * 60) return Usage("--minutes is more than 0 and at most 1440");
  if (inputs.empty()) return Usage("no program or data directory");

  int status = 0;
  std::vector<fs::path> programs;
  for (const std::string& input : inputs) {
    std::error_code ec;
    if (fs::is_directory(input, ec)) {
      try {
        for (const fs::path& p : ProgramsIn(input)) programs.push_back(p);
      } catch (const fs::filesystem_error& e) {
        std::cerr << "rikoro-check: cannot list " << input << ": " << e.code().message() << "\n";
        status = 1;
      }
    } else {
      programs.push_back(input);
    }
  }

  check::Grid grid;
  grid.plant = plant;
  grid.minutes = minutes;
  grid.checks = check::ChecklistOf(plant, limits);
  try {
    WorkDir work;
    for (const fs::path& file : programs) {
      check::GridRow row;
      row.name = file.filename().string();
      StepTexts steps;
      try {
        steps = check::ReadSavedProgram(file);
      } catch (const std::runtime_error& e) {
        std::cerr << "rikoro-check: " << e.what() << "\n";
        status = 1;
        continue;
      }
      row.run = check::RunSavedProgram(plant, steps, SjisName(row.name), minutes, mat, work.path);
      row.verdicts = check::Judge(row.run, limits);
      std::cout << row.name << "\t" << check::EndingJa(row.run);
      for (const check::Verdict& v : row.verdicts) std::cout << "\t" << check::CellText(v);
      std::cout << "\n";
      grid.rows.push_back(std::move(row));
    }
  } catch (const std::exception& e) {
    std::cerr << "rikoro-check: " << e.what() << "\n";
    return 1;
  }
  if (!html.empty() && !WriteText(html, check::GridHtml(grid))) status = 1;
  if (!csv.empty() && !WriteText(csv, check::GridCsv(grid))) status = 1;
  return status;
}
