#pragma once
// Where a print job goes, by the setting RIKORO_PRINTER:
//   unset or any other name: the raw byte stream, appended to that file
//     (RIKORO.PRN by default; the user's own choice, it may be a device);
//   a name ending in ".pdf": the rendering printer, one PDF per job, under
//     a new name when that file exists (sheet.pdf, sheet-2.pdf, ...);
//   "lp:" or "lp:NAME": the rendered PDF goes to the system's default
//     printer, or the named one, through CUPS lp.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::printer {

enum class PrinterKind { kRawFile, kPdfFile, kSystem };

struct PrinterChoice {
  PrinterKind kind = PrinterKind::kRawFile;
  std::filesystem::path file;  // kRawFile, kPdfFile
  std::string queue;           // kSystem: "" = the default printer
};

PrinterChoice ChoosePrinter(std::string_view setting);

// How long lp is given to take the document and end.
inline constexpr double kLpWaitSeconds = 30.0;

// How a wait on lp ends before its end: the limit, and a stop asked for by
// the caller (the kit's end signals), heard within a fraction of a second.
struct PrintWait {
  double seconds = kLpWaitSeconds;
  int wake_fd = -1;            // readable once `stop` may say true; -1: none
  std::function<bool()> stop;  // true: give up at once
};

// The rendering printers: lays out and draws one job, then writes or sends
// it. Returns the file written (kPdfFile), or throws std::runtime_error
// with what went wrong. An lp that hangs is killed when `wait` gives up.
std::optional<std::filesystem::path> RenderJob(const PrinterChoice& choice, std::string_view bytes,
                                               const PrintWait& wait = {});

// Writes a finished PDF as a new file (CreateNewNamed); returns its name.
std::filesystem::path WritePdfFile(std::filesystem::path file, std::string_view pdf);

// The first of file, file-2, file-3, ... (before the extension) that can be
// created new, created without following a link; its open descriptor.
int CreateNewNamed(std::filesystem::path& file);

}  // namespace platform::printer
