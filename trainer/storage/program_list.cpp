#include "trainer/storage/program_list.h"

#include <algorithm>

#include "common/program_files.h"
#include "platform/text/sjis.h"

namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The file name in a DOS path: what follows the last "\" or the drive colon.
// A trail byte of 5Ch is no separator, so walk by characters.
std::string_view BaseName(std::string_view path) {
  std::size_t start = 0;
  for (const sjis::Char c : sjis::Chars(path))
    if (c.bytes == "\\" || c.bytes == ":") start = c.pos + 1;
  return path.substr(start);
}

// DOS compares names without regard to the case of ASCII letters; the
// second byte of a double-byte character is never folded.
bool SameStart(std::string_view found, std::string_view sought) {
  if (found.size() < sought.size()) return false;
  for (const sjis::Char c : sjis::Chars(sought)) {
    if (c.IsDouble()) {
      if (found.substr(c.pos, 2) != c.bytes) return false;
    } else if (AsciiUpper(found[c.pos]) != AsciiUpper(c.bytes[0])) {
      return false;
    }
  }
  return true;
}

}  // namespace

void ReadProgramList(Trainer& t, platform::Machine& m) {
  // Writing and removing a scratch file first makes a missing or
  // write-protected data disk fail here, before any grid is drawn. The
  // scratch name is the machine's own, so no pupil's file is touched.
  m.ProbeDirectory(t.DataDir);

  const std::vector<std::string> names = m.Files(t.DataDir + "*.");
  t.ProgramList.assign(kProgramListEntries + 1, std::string{});
  const std::size_t count = std::min(names.size(), static_cast<std::size_t>(kProgramListEntries));
  for (std::size_t i = 0; i < count; ++i) {
    std::string name = names[i];
    if (!name.empty() && name.back() == '.') name.pop_back();
    t.ProgramList[i + 1] = std::move(name);
  }
}

int FileExists(platform::Machine& m, std::string_view name) {
  const std::vector<std::string> found = m.Files(name);
  if (found.empty()) return 0;
  std::string first;
  for (char c : found.front()) {
    if (c != ' ') first.push_back(c);
  }
  return SameStart(first, BaseName(name)) ? 1 : 0;
}

int DataFileExists(const Trainer& t, platform::Machine& m, std::string_view name) {
  return FileExists(m, t.DataDir + std::string(name));
}

std::string ProgramFilePath(const Trainer& t, std::string_view name) {
  if (!IsPlainProgramName(name)) throw platform::DosError{platform::dos_error::kBadFileName};
  return t.DataDir + std::string(name);
}

void PrepareProgramListScreen(Trainer& t, platform::Machine& m, int fill_bottom) {
  m.TextWindow(1, 24);
  m.ClearText();
  m.FillBox(0, 0, 640, fill_bottom, 0);
  ReadProgramList(t, m);
  m.ClearText();
}
