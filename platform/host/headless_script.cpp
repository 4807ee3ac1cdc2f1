/*
 * Turns the text of a key script into a flat list of events and waits. ParseKeyScript cuts the
 * text at LF, makes a ScriptLine of a line, and offers it first to AddArgumentItem and then to
 * AddKeyItem, which throws when it does not know the word either. One line may add several items,
 * and they carry that line's number. Bad input ends the parse with a ScriptError naming the line,
 * so no partial list comes back.
 */
#include "platform/host/headless_script.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/text/sjis.h"
#include "platform/machine/clock.h"
#include "platform/machine/control_keys.h"

namespace platform {
namespace {

std::string UpperWord(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed: toupper on a negative char is undefined, and bytes of
  // non-ASCII text can be negative.
  for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

HostEvent Key(HostKey k) {
  HostEvent e;
  e.kind = HostEvent::Kind::kKey;
  e.key = k;
  return e;
}

HostEvent Event(HostEvent::Kind kind, bool on = false, int value = 0) {
  HostEvent e;
  e.kind = kind;
  e.on = on;
  e.value = value;
  return e;
}

// F1..F10 -> the host key; kNone otherwise.
HostKey FunctionKey(std::string_view w) {
  // F10 gives n = 10 and lands nine past kF1, which relies on the enum listing F1 to F10 in a row.
  // F0, F11, F1X and F01 give kNone, the last through the w[1] test.
  if (w.size() < 2 || w[0] != 'F') return HostKey::kNone;
  int n = 0;
  const auto [p, ec] = std::from_chars(w.data() + 1, w.data() + w.size(), n);
  if (ec != std::errc() || p != w.data() + w.size() || n < 1 || n > 10 || w[1] == '0') return HostKey::kNone;
  return static_cast<HostKey>(static_cast<int>(HostKey::kF1) + n - 1);
}

// Slashes are refused and so is a leading dot, which rules out "..", hidden names and paths into
// other directories.
bool IsSnapName(std::string_view n) {
  if (n.empty() || n[0] == '.') return false;
  for (char ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-' && ch != '.') return false;
  return true;
}

}  // namespace

namespace {

// One line of a key script, cut into its item word and what follows it.
struct ScriptLine {
  int number = 0;
  // raw, line and arg are views into the script text and hold only while it lives; word is a copy,
  // as it is changed to capitals.
  std::string_view raw;   // as written, without its CR
  std::string_view line;  // without the blanks around it
  std::string word;       // the item, in capitals
  std::string_view arg;   // the rest, without the blanks around it

  // Builds the error and leaves the throw to the caller.
  ScriptError Bad(const std::string& why) const {
    return ScriptError(number, "key script line " + std::to_string(number) + ": " + why + ": \"" + std::string(line) + "\"");
  }
  void Add(std::vector<ScriptItem>& items, HostEvent e) const {
    items.push_back(ScriptItem{false, 0, std::move(e), number});
  }
  void Wait(std::vector<ScriptItem>& items, double seconds) const {
    items.push_back(ScriptItem{true, seconds, HostEvent{}, number});
  }
};

// The lines at LF; the last one may have none.
std::vector<std::string_view> ScriptLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t nl = text.find('\n', start);
    // Text ending in LF gives one more, empty line, which ParseKeyScript skips.
    lines.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

ScriptLine CutLine(std::string_view raw, int number) {
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  ScriptLine l;
  l.number = number;
  l.raw = raw;
  l.line = Trim(raw);
  const std::size_t blank = l.line.find_first_of(" \t");
  // Without a blank, find_first_of gives npos and substr takes the entire line as the word.
  l.word = UpperWord(l.line.substr(0, blank));
  l.arg = blank == std::string_view::npos ? std::string_view() : Trim(l.line.substr(blank + 1));
  return l;
}

// TEXT: the characters after the one blank that follows TEXT, blanks kept.
HostEvent TextItem(const ScriptLine& l) {
  // Works on raw because line has lost its trailing blanks. start + 4 steps over the word TEXT,
  // which AddArgumentItem has already matched, then one blank goes: TEXT followed by two blanks
  // and "a" yields " a".
  const std::size_t start = l.raw.find_first_not_of(" \t");
  std::string_view chars = l.raw.substr(start + 4);
  if (!chars.empty()) chars.remove_prefix(1);
  if (chars.empty()) throw l.Bad("TEXT needs characters");
  HostEvent e = Key(HostKey::kText);
  try {
    e.text = sjis::Sjis(chars);
  } catch (const std::invalid_argument&) {
    throw l.Bad("a character has no Shift-JIS form");
  }
  return e;
}

double WaitItem(const ScriptLine& l) {
  double s = 0;
  const std::string a(l.arg);
  std::size_t used = 0;
  try {
    s = std::stod(a, &used);
  } catch (const std::exception&) {
    throw l.Bad("WAIT needs a number of seconds");
  }
  // The used test catches trailing text such as "2s", which stod would accept as 2. Writing !(s >=
  // 0) rather than s < 0 also refuses NaN.
  if (used != a.size() || !(s >= 0) || !std::isfinite(s) || s > 1e6) throw l.Bad("WAIT needs a number of seconds");
  return s;
}

// The items that take an argument; false when the word is none of them.
bool AddArgumentItem(const ScriptLine& l, std::vector<ScriptItem>& items) {
  const std::string_view arg = l.arg;
  if (l.word == "TEXT") {
    l.Add(items, TextItem(l));
  } else if (l.word == "WAIT") {
    l.Wait(items, WaitItem(l));
  } else if (l.word == "INPUT") {
    const std::string a = UpperWord(arg);
    if (a != "ON" && a != "OFF") throw l.Bad("INPUT needs ON or OFF");
    l.Add(items, Event(HostEvent::Kind::kInputSwitch, a == "ON"));
  } else if (l.word == "AD") {
    int v = -1;
    const auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), v);
    if (arg.empty() || ec != std::errc() || p != arg.data() + arg.size() || v < 0 || v > 255)
      throw l.Bad("AD needs a value 0-255");
    // Two events with no wait between them, so they fall due together; this also plugs the
    // converter back in after NOAD.
    l.Add(items, Event(HostEvent::Kind::kAdPlug, true));
    l.Add(items, Event(HostEvent::Kind::kAdKnob, false, v));
  } else if (l.word == "SPEED") {
    const auto rate = ParseRate(arg);
    if (!rate) throw l.Bad("SPEED needs 1, 0.5, 0.25 or 0.125");
    l.Add(items, Event(HostEvent::Kind::kSpeed, false, *rate));
  } else if (l.word == "SNAP") {
    if (!IsSnapName(arg)) throw l.Bad("SNAP needs a plain name (letters, digits, _ - .)");
    HostEvent e = Event(HostEvent::Kind::kSnapshot);
    e.text = std::string(arg);
    l.Add(items, std::move(e));
  } else {
    return false;
  }
  return true;
}

// The items that are a key or a switch alone.
void AddKeyItem(const ScriptLine& l, std::vector<ScriptItem>& items) {
  // Reached only after AddArgumentItem has declined the word, so anything after it is an error,
  // "UP 2" for example.
  if (!l.arg.empty()) throw l.Bad("unexpected text after the item");
  static const struct {
    const char* word;
    HostKey key;
  } kKeys[] = {{"UP", HostKey::kUp},     {"DOWN", HostKey::kDown}, {"LEFT", HostKey::kLeft},
               {"RIGHT", HostKey::kRight}, {"ESC", HostKey::kEsc},   {"RET", HostKey::kReturn},
               {"STOP", HostKey::kStop}, {"HELP", HostKey::kHelp}};
  const std::string& word = l.word;
  for (const auto& k : kKeys) {
    if (word == k.word) return l.Add(items, Key(k.key));
  }
  if (word == "SHIFT-DOWN" || word == "SHIFT-UP") {
    l.Add(items, Event(HostEvent::Kind::kShift, word == "SHIFT-DOWN"));
  } else if (word == "PAUSE" || word == "RESUME") {
    l.Add(items, Event(HostEvent::Kind::kClock, false, word == "PAUSE" ? kPause : kResume));
  } else if (word == "NOAD") {
    l.Add(items, Event(HostEvent::Kind::kAdPlug, false));
  } else if (word.size() == 3 && word.compare(0, 2, "C-") == 0 && std::isalpha(static_cast<unsigned char>(word[2]))) {
    l.Add(items, *ControlKey(word[2]));
  } else if (HostKey f = FunctionKey(word); f != HostKey::kNone) {
    l.Add(items, Key(f));
  } else if (word.size() > 2 && word.compare(0, 2, "S-") == 0 && FunctionKey(word.substr(2)) != HostKey::kNone) {
    // S-F3 becomes five items: shift down, 0.1 s, F3, 0.1 s, shift up. With the shift served at
    // 2.0, the key is due at 2.1 and the release at 2.2.
    l.Add(items, Event(HostEvent::Kind::kShift, true));
    l.Wait(items, 0.1);
    l.Add(items, Key(FunctionKey(word.substr(2))));
    l.Wait(items, 0.1);
    l.Add(items, Event(HostEvent::Kind::kShift, false));
  } else {
    throw l.Bad("unknown item");
  }
}

}  // namespace

std::vector<ScriptItem> ParseKeyScript(std::string_view text) {
  std::vector<ScriptItem> items;
  int number = 0;
  for (const std::string_view raw : ScriptLines(text)) {
    const ScriptLine l = CutLine(raw, ++number);
    // Blank and # lines add nothing but still count, so the numbers in errors match the script.
    if (l.line.empty() || l.line[0] == '#') continue;
    if (!AddArgumentItem(l, items)) AddKeyItem(l, items);
  }
  return items;
}

}  // namespace platform
