#include "common/program_files.h"

#include <cstdint>

#include "platform/text/number_text.h"
#include "platform/text/sjis.h"

namespace {

constexpr int kProgramLines = 20;
constexpr std::size_t kMaxNameBytes = 8;

void AppendLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

}  // namespace

StepTexts ReadProgramFile(platform::Machine& m, std::string_view dos_name) {
  StepTexts steps{};
  platform::DosFile file = m.OpenInput(dos_name, kProgramFileLimit);
  for (int i = 1; i <= kProgramLines && !file.Eof(); ++i) steps[i] = file.ReadLine();
  return steps;
}

void WriteProgramFile(platform::Machine& m, std::string_view dos_name, const StepTexts& steps) {
  std::string bytes;
  for (int i = 1; i <= kProgramLines; ++i) AppendLine(bytes, steps[i]);
  m.WriteNewFile(dos_name, bytes);
}

HandOver ReadHandOver(platform::Machine& m, std::string_view dos_name) {
  HandOver h;
  platform::DosFile file = m.OpenInput(dos_name, kHandOverFileLimit);
  // ReadLine throws DosError{62} when the file ends early.
  for (int i = 1; i <= kProgramLines; ++i) h.Steps[i] = file.ReadLine();
  h.ProgramName = file.ReadLine();
  h.LogSwitch = file.ReadLine();
  h.LastCommand = file.ReadLine();
  h.CommandStartTime = file.ReadLine();
  h.LogSequence = TextValue(file.ReadLine());
  h.LoopSpeed = TextValue(file.ReadLine());
  h.CommandLine = file.ReadLine();
  return h;
}

void WriteHandOver(platform::Machine& m, const HandOver& h, std::string_view dos_name) {
  std::string bytes;
  for (int i = 1; i <= kProgramLines; ++i) AppendLine(bytes, h.Steps[i]);
  AppendLine(bytes, h.ProgramName);
  AppendLine(bytes, h.LogSwitch);
  AppendLine(bytes, h.LastCommand);
  AppendLine(bytes, h.CommandStartTime);
  AppendLine(bytes, NumberText(h.LogSequence));
  AppendLine(bytes, NumberText(h.LoopSpeed));
  AppendLine(bytes, h.CommandLine);
  m.WriteNewFile(dos_name, bytes);
}

bool IsPlainProgramName(std::string_view sjis_name) {
  if (sjis_name.empty() || sjis_name.size() > kMaxNameBytes) return false;
  for (std::size_t i = 0; i < sjis_name.size();) {
    const auto byte = static_cast<std::uint8_t>(sjis_name[i]);
    if (sjis::IsLead(byte)) {
      // A double-byte character: its trail byte may be 5Ch and is no separator,
      // but a lead byte without its trail is no name.
      if (i + 1 >= sjis_name.size()) return false;
      i += 2;
      continue;
    }
    // Separators, the drive colon, the extension dot, wild cards and control bytes
    // would make the name mean another file than DataDir + name.
    switch (byte) {
      case '\\':
      case '/':
      case ':':
      case '.':
      case '*':
      case '?':
        return false;
      default:
        break;
    }
    if (byte < 0x20 || byte == 0x7F) return false;
    ++i;
  }
  return true;
}
