/*
 * Runs a shell command and collects what it prints, and folds blanks in text.
 */
#include "platform/testkit/commands.h"

#include <cstdio>
#include <regex>

namespace platform::testing {

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

std::string OneBlank(const std::string& utf8) {
  // Full-width blanks turn into plain ones first, so a mixed run also shrinks to one.
  return std::regex_replace(std::regex_replace(utf8, std::regex("\u3000"), " "), std::regex(" +"), " ");
}

}  // namespace platform::testing
