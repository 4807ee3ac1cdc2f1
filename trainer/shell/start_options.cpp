#include "trainer/shell/start_options.h"

#include <cmath>
#include <cstddef>

#include "platform/text/sjis.h"
#include "common/step_text.h"

namespace {

// True when the last character (not merely the last byte: a trail byte can
// be 5Ch) is "\".
bool EndsWithBackslash(std::string_view text) {
  bool last_is_backslash = false;
  for (const sjis::Char c : sjis::Chars(text)) last_is_backslash = c.bytes == "\\";
  return last_is_backslash;
}

}  // namespace

std::string DataDirFrom(std::string_view rkdata, std::string_view RKDATA) {
  std::string dir(!rkdata.empty() ? rkdata : RKDATA);
  if (!dir.empty() && !EndsWithBackslash(dir)) dir += '\\';
  return dir;
}

bool ApplyOptions(Trainer& t, std::string_view command_line) {
  // "?" and "-" are never the trail byte of a double-byte character, so a
  // plain byte search finds only the options themselves.
  if (command_line.find('?') != std::string_view::npos) return true;
  if (command_line.find("-A") != std::string_view::npos) t.InputDevice = InputUnit::kAnalog;
  const std::size_t k = command_line.find("-K");
  if (k == std::string_view::npos) return false;
  std::string_view list = command_line.substr(k + 2);
  list = list.substr(0, list.find('-'));
  // Tokens are split at single blanks: two blanks make an empty token.
  for (;;) {
    const std::size_t blank = list.find(' ');
    const double value = std::floor(TextValue(list.substr(0, blank)));
    if (value >= 1 && value <= 20) t.FunctionDisabled[static_cast<std::size_t>(value)] = 1;
    if (blank == std::string_view::npos) break;
    list = list.substr(blank + 1);
  }
  return false;
}
