#include <cstdint>

#include "platform/text/number_text.h"
#include "platform/text/sjis.h"
#include "trainer/run/execution_log.h"

namespace {

constexpr std::size_t kLabelBytes = 4;
constexpr std::size_t kNameColumns = 8;

// A single-byte character that may stand in a host file name.
bool IsSafeSingle(std::uint8_t b) {
  if (b >= 0xA1 && b <= 0xDF) return true;  // half-width katakana
  if (b < 0x20 || b > 0x7E) return false;
  static constexpr std::string_view kForbidden = "\\/:*?\"<>|";
  return kForbidden.find(static_cast<char>(b)) == std::string_view::npos;
}

std::string PadRight(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

}  // namespace

std::string MakeLogLabel(std::string_view item) {
  const std::string_view cut = item.substr(0, kLabelBytes);
  std::string label;
  for (std::size_t i = 0; i < cut.size();) {
    const auto b = static_cast<std::uint8_t>(cut[i]);
    if (sjis::IsLead(b) && i + 1 < cut.size() && sjis::IsTrail(static_cast<std::uint8_t>(cut[i + 1]))) {
      // A code with no character behind it has no host file name either.
      const bool named = sjis::Utf8(cut.substr(i, 2)).find("\xEF\xBF\xBD") == std::string::npos;
      label.append(named ? cut.substr(i, 2) : "__");
      i += 2;
      continue;
    }
    // A lead byte cut off from its trail by the 4-byte limit is no character either.
    label += IsSafeSingle(b) ? static_cast<char>(b) : '_';
    ++i;
  }
  if (!label.empty() && label.front() == '.') label.front() = '_';
  while (label.size() < kLabelBytes) label += '_';
  return label;
}

std::string MakeLogFileName(std::string_view label, std::string_view date) {
  std::string name{label};
  name.append(date.substr(5, 2));
  name.append(date.substr(8, 2));
  name.append(".LOG");
  return name;
}

std::string HeaderRecord(const Trainer& t, std::string_view date, std::string_view time) {
  static const std::string kVersion = sjis::Sjis(u8" ﾘｺﾛ君 V3.5H ｵﾌﾟｼｮﾝｽｲｯﾁ= ");
  std::string line = "<" + NumberText(t.LogSequence) + " ";
  line.append(date);
  line += ' ';
  line.append(time);
  line += kVersion + t.CommandLine + " >\r\n";
  return line;
}

std::string CommandRecord(const Trainer& t, std::string_view now) {
  static const std::string kSimulator = sjis::Sjis(u8"＠ｼﾐｭﾚ");
  // Both names are compared padded to 8 columns and the name is written padded;
  // the fields themselves stay as they are, since ProgramName names a file.
  const std::string name = PadRight(t.ProgramName, kNameColumns);
  const std::string name_at_file = PadRight(t.NameAtFileCommand, kNameColumns);

  std::string record = "<" + NumberText(t.LogSequence) + " IN-" + t.CommandStartTime + " OUT-";
  record.append(now);
  record += " " + t.LastCommand + " ";
  if (name != name_at_file) record += name;
  record += "\r\n";
  if (t.LastCommand.find(kSimulator) == std::string::npos) {
    for (int i = 1; i <= 20; ++i) {
      if (t.LoggedSteps[i] != t.Steps[i]) record += " |" + NumberText(i) + ":" + t.Steps[i] + " \r\n";
    }
  }
  record += " >\r\n";
  return record;
}
