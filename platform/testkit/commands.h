#pragma once
// Shell commands for the tests that read what other programs make of our
// output (pdfinfo, pdftotext, the tools): their standard output whole.
#include <string>

namespace platform::testing {

// The standard output of a shell command line; "" when it cannot be started.
std::string CommandOutput(const std::string& command);

// Blanks (half and full width) run together as one, as text copied from a page.
std::string OneBlank(const std::string& utf8);

}  // namespace platform::testing
