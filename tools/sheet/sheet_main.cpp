// rikoro-sheet PROGRAM... [-o sheet.pdf] [--ruby]
// For each saved program: the printed sheet, then its flowchart.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/program_files.h"
#include "platform/text/sjis.h"
#include "platform/host/headless_backend.h"
#include "platform/machine/clock.h"
#include "platform/machine/control.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_core.h"
#include "platform/printer/pdf_document.h"
#include "platform/printer/printer_device.h"
#include "trainer/print/print_sheet.h"
#include "tools/writers/output_file.h"
#include "tools/sheet/worksheet.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: rikoro-sheet PROGRAM... [-o sheet.pdf] [--ruby]\n";

struct Program {
  std::string name;  // Shift-JIS, as the trainer shows it
  StepTexts steps{};
};

// A machine of our own, only for the kit's file reading and the sheet's
// byte stream: no window, nothing printed anywhere but into memory.
std::unique_ptr<platform::Machine> ToolMachine(const fs::path& cwd) {
  auto m = std::make_unique<platform::Machine>(platform::MakeHeadlessBackend(platform::ParseKeyScript("WAIT 86400\n")));
  platform::MachineSettings s;
  // Lookups through the settings find no variable, so the user's environment does not reach the
  // machine this way; RIKORO_CLOCK is read directly below instead.
  s.env = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  s.cwd = cwd.string();
  s.printer_file_default = false;
  // The print date and time: now, or the headless machine's RIKORO_CLOCK.
  if (const char* clock = std::getenv("RIKORO_CLOCK")) s.clock_start = platform::ParseCivilTime(clock);
  platform::ConfigureMachine(*m, std::move(s));
  return m;
}

Program ReadProgram(const fs::path& file) {
  // A bare name such as SAMPLE has an empty parent path, so the current directory stands in. The
  // directory becomes the machine's own, and only the file name is passed on to be read.
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_regular_file(file)) throw std::runtime_error(file.string() + ": no such saved program");
  Program p;
  try {
    // The conversion's own exception would not say which argument was at fault, so it is turned
    // into an error that begins with the path. The DOS error below is treated likewise, and main
    // prints either as one line.
    p.name = sjis::Sjis(file.filename().string());
  } catch (const std::invalid_argument&) {
    throw std::runtime_error(file.string() + ": the name has no Shift-JIS form");
  }
  auto m = ToolMachine(dir);
  try {
    p.steps = ReadProgramFile(*m, p.name);
  } catch (const platform::DosError& e) {
    throw std::runtime_error(file.string() + ": cannot be read (DOS error " + std::to_string(e.code) + ")");
  }
  return p;
}

// The trainer's own print command output for the program.
std::string SheetBytes(const Program& p) {
  // A new machine for each program starts with an empty print buffer, so the bytes returned belong
  // to this program alone.
  auto m = ToolMachine(fs::current_path());
  Trainer t;
  t.Steps = p.steps;
  t.ProgramName = p.name;
  SendSheet(t, *m);
  return m->Core().printed;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> files;
  fs::path out = "sheet.pdf";
  sheet::WorksheetOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // As the last argument, "-o" has no value to take; it then falls through to the branch for
    // unknown options and ends with the usage and status 2.
    if (arg == "-o" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--ruby") {
      options.ruby = true;
    } else if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      std::cerr << kUsage;
      return 2;
    } else {
      files.emplace_back(arg);
    }
  }
  if (files.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    namespace pr = platform::printer;
    // One document collects the pages of all programs, in the order of the arguments. The output
    // file is opened only after the last of them, so a program that cannot be read ends the run
    // with no PDF written.
    pr::PdfDocument doc;
    for (const fs::path& file : files) {
      const Program p = ReadProgram(file);
      // A print job may be laid out on several sheets, and each becomes a page of its own ahead of
      // the flowchart.
      for (const pr::PaperSheet& s : pr::LayOutJob(SheetBytes(p))) {
        sheet::DrawPrintedSheetPage(doc.Page(), doc.Font(), s);
        doc.EndPage();
      }
      const sheet::Flowchart chart =
          sheet::LayOutFlowchart(p.steps, sheet::FlowchartArea(options.ruby, doc.Page(), doc.Font()));
      // The name is held in Shift-JIS for the trainer, while the drawing functions take UTF-8.
      sheet::DrawFlowchartPage(doc.Page(), doc.Font(), sjis::Utf8(p.name), chart, options);
      doc.EndPage();
    }
    const std::string pdf = doc.Finish();
    tools::OutputFile file(out, tools::Onto::kNewName);
    // The result needs no check here: a failed write is remembered by the file, and Commit returns
    // its reason instead of placing the file.
    file.Write(pdf);
    if (const std::string why = file.Commit(); !why.empty()) throw std::runtime_error(out.string() + ": " + why);
    // Prints the name really taken, which is sheet-2.pdf when sheet.pdf was there already.
    std::cout << file.written().string() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "rikoro-sheet: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
