#pragma once
// One field of the tools' spreadsheets (CSV opened by Excel on school PCs).
#include <string>
#include <string_view>

namespace tools {

// A text from outside (a label, a program name, a log's command): quoted when
// it holds a separator or edge blanks, and never taken for a formula, since a
// name could start with "=".
inline std::string CsvField(const std::string& text) {
  std::string s;
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) s += '\'';
  s += text;
  if (s.find_first_of(",\"\r\n") == std::string::npos && (s.empty() || (s.front() != ' ' && s.back() != ' '))) return s;
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

}  // namespace tools
