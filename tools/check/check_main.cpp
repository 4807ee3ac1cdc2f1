// rikoro-check --plant N [--minutes M] [--html FILE] [--csv FILE] [--limit NAME=SECONDS]...
//              [--mat FIRST,STAND,EVERY] [--jobs N] PROGRAM_OR_DATADIR...
// Runs each saved program in PLANTn headlessly in virtual time and judges it
// against the plant's checklist.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/check/checklist.h"
#include "tools/check/grid.h"
#include "tools/check/grid_output.h"
#include "tools/check/run_many.h"
#include "tools/check/run_record.h"

namespace {

namespace fs = std::filesystem;

// The limit names and defaults in this text are typed by hand and repeat DefaultLimits, so a
// default changed there must be changed here too.
constexpr const char* kUsage =
    "usage: rikoro-check --plant N [--minutes M] [--html FILE] [--csv FILE] [--limit NAME=SECONDS]...\n"
    "                    [--mat FIRST,STAND,EVERY] [--jobs N] PROGRAM_OR_DATADIR...\n"
    "  Runs each saved program (a data directory: every file without extension) in PLANT N\n"
    "  for M machine minutes (default 10) and judges it against the plant's checklist.\n"
    "  --mat      PLANT1's person: steps on FIRST s into the run, stands STAND s, every EVERY s (5,6,30)\n"
    "  --limit    open_within=1 close_within=10 reopen_within=0.5 doorway_after=1.6 yellow_min=2\n"
    "             all_red_min=0.5 green_within=60 step_slack=0.5 flash_max=2 up_within=10\n"
    "             dark_below=1 day_above=3 lamp_within=2 flicker_min=5 (volts for the light)\n"
    "  --html     the grid as a printable page (a school: an index and a page per class folder)\n"
    "  --csv      the grid as CSV (UTF-8 with BOM)\n"
    "  --jobs     programs judged at once (default: one per processor, at most 4)\n";

// Status 2 is kept for command line mistakes. Folders, programs or grid files that fail give 1,
// and a program that merely fails its checks does not change the status.
int Usage(const std::string& why) {
  std::cerr << "rikoro-check: " << why << "\n" << kUsage;
  return 2;
}

// The whole text must be a number: "5x" stops after one of two characters and is refused. Every
// failure leaves as std::invalid_argument, out of range values included, because that is the only
// type ParseOptions catches.
double Number(const std::string& text, const std::string& what) {
  std::size_t used = 0;
  double v = 0;
  try {
    v = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // Written as !(v >= 0) rather than v < 0 so that NaN, which compares false with everything, is
  // refused along with the negatives.
  if (used == 0 || used != text.size() || !(v >= 0)) throw std::invalid_argument("not a number for " + what + ": " + text);
  return v;
}

// Saved programs: files without extension, in name order.
std::vector<fs::path> ProgramsIn(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    // A dot anywhere in the name rules a file out, so "A01" is taken and "A01.bak" is not.
    // Subfolders are neither taken nor entered.
    if (e.is_regular_file() && name.find('.') == std::string::npos && name != "RIKORO$$") found.push_back(e.path());
  }
  // A directory iterator promises no order; sorting keeps the rows the same from run to run.
  std::sort(found.begin(), found.end());
  return found;
}

struct Options {
  check::RunSettings run;
  check::GridFiles files;
  std::vector<std::string> inputs;
};

// "5,6,30" splits into first 5, stand 6 and every 30. An empty part, as in "5,,30", is refused by
// Number before the parts are counted.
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
  // 0 means that no --plant was given; the range check after the loop then refuses it, so a
  // missing option needs no flag of its own.
  o.run.plant = 0;
  o.run.jobs = check::DefaultJobs();
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "-h" || arg == "--help") {
        std::cout << kUsage;
        return 0;
      }
      const bool valued = arg == "--plant" || arg == "--minutes" || arg == "--html" || arg == "--csv" ||
                          arg == "--limit" || arg == "--mat" || arg == "--jobs";
      // A mistyped option is refused here instead of being taken for a program. A file whose name
      // begins with a dash has to be given with a path, as in ./-A.
      if (!valued && arg.starts_with("-")) return Usage("unknown option " + arg);
      if (!valued) {
        o.inputs.push_back(arg);
        continue;
      }
      if (i + 1 >= argc) return Usage(arg + " needs a value");
      // Stepping i over the value keeps the loop from reading it again as an input.
      const std::string v = argv[++i];
      if (arg == "--plant") o.run.plant = static_cast<int>(Number(v, arg));
      if (arg == "--minutes") o.run.minutes = Number(v, arg);
      if (arg == "--html") o.files.html = v;
      if (arg == "--csv") o.files.csv = v;
      // Each --limit changes one entry of the map, so repeated ones add up; for the other valued
      // options the last one wins.
      if (arg == "--limit") check::SetLimit(o.run.limits, v);
      if (arg == "--mat") o.run.mat = MatOf(v);
      // Clamped while still a double, so the cast stays in range: 0 becomes 1, 1000 becomes 256,
      // and 2.9 is cut to 2.
      if (arg == "--jobs") o.run.jobs = static_cast<unsigned>(std::clamp(Number(v, arg), 1.0, 256.0));
    }
  } catch (const std::invalid_argument& e) {
    return Usage(e.what());
  }
  // Checked once all arguments are read, so the options may come in any order.
  if (o.run.plant < 1 || o.run.plant > 8) return Usage("--plant is 1 to 8");
  if (o.run.minutes <= 0 || o.run.minutes > 24 * 60) return Usage("--minutes is more than 0 and at most 1440");
  if (o.inputs.empty()) return Usage("no program or data directory");
  return std::nullopt;
}

// Every program the inputs name; a folder that cannot be listed is told and
// sets `status`.
std::vector<check::ProgramFile> ListPrograms(const std::vector<std::string>& inputs, int& status) {
  std::vector<check::ProgramFile> programs;
  for (const std::string& input : inputs) {
    std::error_code ec;
    if (!fs::is_directory(input, ec)) {
      // Whatever is not a directory, a path that does not exist included, goes on as a program.
      // Its folder is the parent: "class1/A01" gives "class1", and a bare "A01" gives an empty
      // string.
      programs.push_back({input, fs::path(input).parent_path().string()});
      continue;
    }
    try {
      // ProgramsIn builds its whole list before the first push, so a folder whose listing fails
      // adds none of its programs, and the loop goes on with the next input.
      for (const fs::path& p : ProgramsIn(input)) programs.push_back({p, input});
    } catch (const fs::filesystem_error& e) {
      std::cerr << "rikoro-check: cannot list " << input << ": " << e.code().message() << "\n";
      status = 1;
    }
  }
  return programs;
}

// Runs and judges the programs, each row out as soon as its turn comes.
int CheckAll(const Options& o, const std::vector<check::ProgramFile>& programs, int status) {
  std::vector<std::string> folders;
  // One entry per program, in the same order and with repeats, not a list of distinct folders.
  for (const check::ProgramFile& p : programs) folders.push_back(p.folder);
  // The checklist is built from the same limits that RunEach gets, so the texts state the values
  // the programs are judged by.
  check::GridOutput out(o.run.plant, o.run.minutes, check::ChecklistOf(o.run.plant, o.run.limits), o.files, folders);
  // Asked before the first run, so that a refusal costs no running time.
  if (const std::string refused = out.Refused(); !refused.empty()) {
    std::cerr << "rikoro-check: " << refused;
    return 1;
  }
  check::RunEach(o.run, programs, [&](check::JudgedProgram& j) {
    if (!j.unreadable.empty()) {
      std::cerr << "rikoro-check: " << j.unreadable << "\n";
      // Each judged program leads to exactly one Skip or Add; an unreadable one still has its
      // entry in folders.
      out.Skip();
      status = 1;
      return;
    }
    std::cout << j.row.terminal << "\n";
    out.Add(j.row);
  });
  if (const std::string failed = out.Finish(); !failed.empty()) {
    std::cerr << "rikoro-check: " << failed;
    return 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  // Holds 0 after help and 2 after a usage error; empty means go on.
  if (const std::optional<int> done = ParseOptions(argc, argv, o)) return *done;
  int status = 0;
  // An unlisted folder sets status to 1 here, and CheckAll hands that back even when every other
  // program runs well.
  const std::vector<check::ProgramFile> programs = ListPrograms(o.inputs, status);
  try {
    return CheckAll(o, programs, status);
  } catch (const std::exception& e) {
    std::cerr << "rikoro-check: " << e.what() << "\n";
    return 1;
  }
}
