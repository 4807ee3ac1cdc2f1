/*
 * Turns DOS names in Shift-JIS into places on the host, and host names back into DOS form.
 * ResolveDos runs the whole path: ParseDosPath splits and checks the name, HostName turns a part
 * into UTF-8, and FindEntry picks the directory entry that stands for it, so the next part is
 * looked up inside the entry really found. Refusals leave as a DosError thrown by Fail, and
 * nothing is kept between calls. The 8.3 check and the wild-card match work on the Shift-JIS text
 * alone and never touch the disk.
 */
#include "platform/machine/dos_names.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>

#include "platform/text/sjis.h"
#include "platform/machine/control.h"
#include "platform/machine/machine_internal.h"

namespace platform {
namespace {

bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }
char Upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

[[noreturn]] void Fail(int code) { throw DosError{code}; }

// Splits Shift-JIS text into characters (1 or 2 bytes), checking each.
std::vector<std::string_view> Chars(std::string_view s) {
  // The result holds views, not copies, so the text behind them must outlive it.
  std::vector<std::string_view> out;
  for (const sjis::Char c : sjis::Chars(s)) {
    // A lead byte needs a valid trail byte after it; "AB\x83" ends in a lone lead byte and is
    // refused.
    if (sjis::IsLead(static_cast<std::uint8_t>(c.bytes[0])) &&
        (!c.IsDouble() || !sjis::IsTrail(static_cast<std::uint8_t>(c.bytes[1])))) {
      Fail(dos_error::kBadFileName);
    }
    out.push_back(c.bytes);
  }
  return out;
}

void SplitBaseExt(std::string_view name, std::string_view& base, std::string_view& ext) {
  // The last dot that is a character of its own (never a trail byte).
  std::size_t dot = std::string_view::npos;
  for (const sjis::Char c : sjis::Chars(name))
    if (c.bytes == ".") dot = c.pos;
  // No extension and an empty one look the same to the caller: "PROG1" and "PROG1." both give the
  // base "PROG1" and an empty ext. Whoever cares must look for the dot itself, as IsDosFileName
  // does.
  if (dot == std::string_view::npos) {
    base = name;
    ext = {};
  } else {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
}

bool GlobMatch(std::string_view p, std::string_view s) {
  if (p.empty()) return s.empty();
  if (p[0] == '*') {
    // The star takes none, one, ... or all of the characters left.
    for (const sjis::Char c : sjis::Chars(s))
      if (GlobMatch(p.substr(1), s.substr(c.pos))) return true;
    // The loop offers only tails that start at a character, so the empty tail is tried here. "*"
    // against "AB" tries "AB", then "B", and matches at last on "".
    return GlobMatch(p.substr(1), {});
  }
  if (s.empty()) return false;
  const int pl = sjis::CharLength(p, 0);
  const int sl = sjis::CharLength(s, 0);
  // Takes one whole character, of one or two bytes; the empty check above means "?" does not match
  // a missing one.
  if (p[0] == '?') return GlobMatch(p.substr(1), s.substr(static_cast<std::size_t>(sl)));
  if (pl != sl) return false;
  // Only single bytes are folded. A trail byte may have the value of an ASCII letter, and folding
  // it would make two different double-byte characters equal.
  if (pl == 1 ? Upper(p[0]) != Upper(s[0]) : p.substr(0, 2) != s.substr(0, 2)) return false;
  return GlobMatch(p.substr(static_cast<std::size_t>(pl)), s.substr(static_cast<std::size_t>(sl)));
}

}  // namespace

DosPath ParseDosPath(std::string_view dos) {
  DosPath p;
  if (dos.empty()) Fail(dos_error::kBadFileName);
  std::string_view rest = dos;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    p.drive = Upper(rest[0]);
    rest.remove_prefix(2);
  }
  std::string part;
  auto end_part = [&] {
    if (part.empty()) return;
    // "." and ".." must survive for ResolveDos to walk; a part such as "..." loses all its dots
    // below and is refused.
    if (part != "." && part != "..") {
      while (!part.empty() && part.back() == '.') part.pop_back();  // "NAME." has no extension
      if (part.empty()) Fail(dos_error::kBadFileName);
    }
    p.parts.push_back(std::move(part));
    // A moved-from string has no specified content, so it is emptied before the next part is
    // gathered.
    part.clear();
  };
  bool first = true;
  for (std::string_view ch : Chars(rest)) {
    if (ch.size() == 1) {
      const auto b = static_cast<unsigned char>(ch[0]);
      if (b < 0x20 || ch[0] == '"' || ch[0] == '*' || ch[0] == '?' || ch[0] == '<' || ch[0] == '>' || ch[0] == '|' ||
          ch[0] == ':')
        Fail(dos_error::kBadFileName);
      if (IsSeparator(ch[0])) {
        // Only a separator right at the start, after any drive, roots the path: "\A" and "B:\A"
        // are rooted, "A\B" is not. Doubled separators add no part, because end_part skips empty
        // ones.
        if (first) p.rooted = true;
        end_part();
        p.ends_with_separator = true;
        first = false;
        continue;
      }
    }
    part += ch;
    p.ends_with_separator = false;
    first = false;
  }
  end_part();
  if (p.parts.empty() && !p.rooted && p.drive == 0) Fail(dos_error::kBadFileName);
  return p;
}

std::string HostName(std::string_view sjis_name) {
  const std::string utf8 = sjis::Utf8(sjis_name);
  if (utf8.find("\xEF\xBF\xBD") != std::string::npos) Fail(dos_error::kBadFileName);  // U+FFFD: no form
  return utf8;
}

std::optional<std::string> DosName(std::string_view utf8) {
  try {
    std::string s = sjis::Sjis(utf8);
    if (sjis::Utf8(s) != utf8) return std::nullopt;  // no way back to the same host name
    return s;
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  // UTF-8 bytes of non-ASCII characters are all 80h or above, so folding
  // ASCII letters byte by byte is safe.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

std::optional<std::string> FindEntry(const std::filesystem::path& dir, const std::string& name) {
  std::error_code ec;
  // Looks at the entry itself, not through a link, so a link whose target is missing still counts
  // as a taken name.
  if (std::filesystem::exists(std::filesystem::symlink_status(dir / name, ec))) return name;
  std::optional<std::string> best;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string n = it->path().filename().string();
    // Among several entries that differ only in case the smallest by bytes wins, whatever order
    // the host lists them in: asked for "prog1", "PROG1" is taken before "Prog1".
    if (SameNameIgnoringCase(n, name) && (!best || n < *best)) best = std::move(n);
  }
  return best;
}

std::filesystem::path CurrentDir(const MachineCore& c) {
  if (!c.settings.cwd.empty()) return c.settings.cwd;
  std::error_code ec;
  return std::filesystem::current_path(ec);
}

HostTarget ResolveDos(const MachineCore& c, std::string_view dos) {
  const DosPath p = ParseDosPath(dos);
  std::filesystem::path dir;
  if (p.drive != 0) {
    // The mapped directory is the start whether or not the path is rooted, so "B:DATA" and
    // "B:\DATA" lead to the same place. The parser has already made the letter upper case.
    const std::string mapped = internal::Env(c, std::string("RIKORO_DRIVE_") + p.drive);
    if (mapped.empty()) Fail(dos_error::kDiskNotReady);
    dir = mapped;
  } else {
    dir = p.rooted ? std::filesystem::path("/") : CurrentDir(c);
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) Fail(dos_error::kDiskNotReady);
  // The number of leading parts that must be directories: 1 of 2 for "SUB\X", all of them for
  // "SUB\", where the leaf stays empty. A bare "B:" has no parts, and the inner test keeps the
  // unsigned subtraction from wrapping.
  const std::size_t dirs = p.ends_with_separator ? p.parts.size() : p.parts.size() - (p.parts.empty() ? 0 : 1);
  for (std::size_t i = 0; i < dirs; ++i) {
    const std::string& part = p.parts[i];
    if (part == ".") continue;
    if (part == "..") {
      dir = dir.parent_path();
      continue;
    }
    const auto found = FindEntry(dir, HostName(part));
    if (!found || !std::filesystem::is_directory(dir / *found, ec)) Fail(dos_error::kDiskNotReady);
    dir /= *found;
  }
  HostTarget t;
  t.dir = dir;
  if (dirs < p.parts.size()) {
    const std::string& last = p.parts.back();
    if (last == "." || last == "..") Fail(dos_error::kBadFileName);
    const std::string host = HostName(last);
    const auto found = FindEntry(dir, host);
    // An entry that exists gives its own spelling ("Prog1" for "PROG1"); otherwise the name keeps
    // the case it was asked for in.
    t.leaf = found.value_or(host);
    t.exists = found.has_value();
  }
  return t;
}

bool IsDosFileName(std::string_view name) {
  std::string_view base, ext;
  SplitBaseExt(name, base, ext);
  // Lengths are in bytes, so four double-byte characters fill a base. A name like ".hidden" has an
  // empty base and fails here.
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (name.find('.') != std::string_view::npos && ext.empty()) return false;  // "NAME." is no DOS name
  try {
    for (std::string_view ch : Chars(name)) {
      // The trail byte of a double-byte character can equal "\" or another refused character, so
      // only single bytes are tested.
      if (ch.size() != 1) continue;
      const auto b = static_cast<unsigned char>(ch[0]);
      // Stricter than ParseDosPath: "two words" can be opened as a path but is not an 8.3 name.
      if (b <= 0x20 || std::string_view("\"*+,/:;<=>?[\\]|").find(ch[0]) != std::string_view::npos) return false;
    }
    // Only one dot, the one before the extension.
    return std::count(base.begin(), base.end(), '.') == 0;
  } catch (const DosError&) {
    return false;
  }
}

bool DosPatternMatch(std::string_view pattern, std::string_view name) {
  std::string_view pb, pe, nb, ne;
  SplitBaseExt(pattern, pb, pe);
  SplitBaseExt(name, nb, ne);
  // With "*." the base "*" takes "ALPHA" and the empty extension matches its empty one; "WITH.EXT"
  // fails because "" does not match "EXT".
  return GlobMatch(pb, nb) && GlobMatch(pe, ne);
}

}  // namespace platform
