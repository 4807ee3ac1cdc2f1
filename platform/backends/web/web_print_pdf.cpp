// The page has no cairo and no processes: its printer writes the byte
// stream (RIKORO.PRN, the page's printer download); a PDF or lp: printer
// setting is refused with the printer's own error.
#include <spawn.h>

#include <cerrno>
#include <stdexcept>

#include "platform/printer/print_job_pdf.h"

namespace platform::printer {

std::string PdfOfPrintJob(std::string_view /*bytes*/) {
  throw std::runtime_error("the page prints to RIKORO.PRN; a PDF printer needs the kit on a computer");
}

}  // namespace platform::printer

// emscripten's libc declares it but has none; there is no lp to start.
extern "C" int posix_spawnp(pid_t* /*pid*/, const char* /*file*/, const posix_spawn_file_actions_t* /*actions*/,
                            const posix_spawnattr_t* /*attr*/, char* const /*argv*/[], char* const /*envp*/[]) {
  return ENOSYS;
}
