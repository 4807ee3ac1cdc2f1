// rikoro-check --plant N [--minutes M] [--html FILE] [--csv FILE] [--limit NAME=SECONDS]...
//              [--mat FIRST,STAND,EVERY] PROGRAM_OR_DATADIR...
// Runs each saved program in PLANTn headlessly in virtual time and judges it
// against the plant's checklist.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "tools/check/checklist.h"
#include "tools/check/grid.h"
#include "tools/check/grid_output.h"
#include "tools/check/run_record.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: rikoro-check --plant N [--minutes M] [--html FILE] [--csv FILE] [--limit NAME=SECONDS]...\n"
    "                    [--mat FIRST,STAND,EVERY] PROGRAM_OR_DATADIR...\n"
    "  Runs each saved program (a data directory: every file without extension) in PLANT N\n"
    "  for M machine minutes (default 10) and judges it against the plant's checklist.\n"
    "  --mat      PLANT1's person: steps on FIRST s into the run, stands STAND s, every EVERY s (5,6,30)\n"
    "  --limit    open_within=1 close_within=10 reopen_within=0.5 doorway_after=1.6 yellow_min=2\n"
    "             all_red_min=0.5 green_within=60 step_slack=0.5 flash_max=2 up_within=10\n"
    "             dark_below=1 day_above=3 lamp_within=2 flicker_min=5 (volts for the light)\n"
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

struct Options {
  int plant = 0;
  double minutes = 10;
  check::GridFiles files;
  check::Limits limits = check::DefaultLimits();
  check::MatPattern mat;
  std::vector<std::string> inputs;
};

check::MatPattern MatOf(const std::string& v) {
  std::vector<double> parts;
  std::string part;
  for (std::istringstream in(v); std::getline(in, part, ',');) parts.push_back(Number(part, "--mat"));
  if (parts.size() != 3) throw std::invalid_argument("--mat is FIRST,STAND,EVERY");
  return {parts[0], parts[1], parts[2]};
}

// The command line into `o`; an exit status when it ends the tool (help, a
// usage error).
std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "-h" || arg == "--help") {
        std::cout << kUsage;
        return 0;
      }
      const bool valued = arg == "--plant" || arg == "--minutes" || arg == "--html" || arg == "--csv" ||
                          arg == "--limit" || arg == "--mat";
      if (!valued && arg.starts_with("-")) return Usage("unknown option " + arg);
      if (!valued) {
        o.inputs.push_back(arg);
        continue;
      }
      if (i + 1 >= argc) return Usage(arg + " needs a value");
      const std::string v = argv[++i];
      if (arg == "--plant") o.plant = static_cast<int>(Number(v, arg));
      if (arg == "--minutes") o.minutes = Number(v, arg);
      if (arg == "--html") o.files.html = v;
      if (arg == "--csv") o.files.csv = v;
      if (arg == "--limit") check::SetLimit(o.limits, v);
      if (arg == "--mat") o.mat = MatOf(v);
    }
  } catch (const std::invalid_argument& e) {
    return Usage(e.what());
  }
  if (o.plant < 1 || o.plant > 8) return Usage("--plant is 1 to 8");
  if (o.minutes <= 0 || o.minutes > 24 * 60) return Usage("--minutes is more than 0 and at most 1440");
  if (o.inputs.empty()) return Usage("no program or data directory");
  return std::nullopt;
}

struct Program {
  fs::path file;
  std::string folder;  // the data directory as given, or the file's own folder
};

// Every program the inputs name; a folder that cannot be listed is told and
// sets `status`.
std::vector<Program> ListPrograms(const std::vector<std::string>& inputs, int& status) {
  std::vector<Program> programs;
  for (const std::string& input : inputs) {
    std::error_code ec;
    if (!fs::is_directory(input, ec)) {
      programs.push_back({input, fs::path(input).parent_path().string()});
      continue;
    }
    try {
      for (const fs::path& p : ProgramsIn(input)) programs.push_back({p, input});
    } catch (const fs::filesystem_error& e) {
      std::cerr << "rikoro-check: cannot list " << input << ": " << e.code().message() << "\n";
      status = 1;
    }
  }
  return programs;
}

void PrintRow(const check::GridRow& row) {
  std::cout << row.name << "\t" << check::EndingJa(row.run) << "\t" << check::OverallText(check::Overall(row.verdicts));
  for (const check::Verdict& v : row.verdicts) std::cout << "\t" << check::CellText(v);
  std::cout << "\n";
}

// Runs and judges each program in turn, its row out as soon as it is judged.
int CheckAll(const Options& o, const std::vector<Program>& programs, int status) {
  std::vector<std::string> folders;
  for (const Program& p : programs) folders.push_back(p.folder);
  check::GridOutput out(o.plant, o.minutes, check::ChecklistOf(o.plant, o.limits), o.files, folders);
  if (const std::string refused = out.Refused(); !refused.empty()) {
    std::cerr << "rikoro-check: " << refused;
    return 1;
  }
  WorkDir work;
  for (const Program& program : programs) {
    check::GridRow row;
    row.name = program.file.filename().string();
    row.folder = program.folder;
    StepTexts steps;
    try {
      steps = check::ReadSavedProgram(program.file);
    } catch (const std::runtime_error& e) {
      std::cerr << "rikoro-check: " << e.what() << "\n";
      out.Skip();
      status = 1;
      continue;
    }
    row.run = check::RunSavedProgram(o.plant, steps, SjisName(row.name), o.minutes, o.mat, work.path);
    row.verdicts = check::Judge(row.run, o.limits);
    PrintRow(row);
    out.Add(row);
  }
  if (const std::string failed = out.Finish(); !failed.empty()) {
    std::cerr << "rikoro-check: " << failed;
    return 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (const std::optional<int> done = ParseOptions(argc, argv, o)) return *done;
  int status = 0;
  const std::vector<Program> programs = ListPrograms(o.inputs, status);
  try {
    return CheckAll(o, programs, status);
  } catch (const std::exception& e) {
    std::cerr << "rikoro-check: " << e.what() << "\n";
    return 1;
  }
}
