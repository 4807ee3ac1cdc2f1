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
  if (w.size() < 2 || w[0] != 'F') return HostKey::kNone;
  int n = 0;
  const auto [p, ec] = std::from_chars(w.data() + 1, w.data() + w.size(), n);
  if (ec != std::errc() || p != w.data() + w.size() || n < 1 || n > 10 || w[1] == '0') return HostKey::kNone;
  return static_cast<HostKey>(static_cast<int>(HostKey::kF1) + n - 1);
}

bool IsSnapName(std::string_view n) {
  if (n.empty() || n[0] == '.') return false;
  for (char ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-' && ch != '.') return false;
  return true;
}

}  // namespace

std::vector<ScriptItem> ParseKeyScript(std::string_view text) {
  std::vector<ScriptItem> items;
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  int number = 0;
  for (std::string_view raw : lines) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view line = Trim(raw);
    auto add = [&](HostEvent e) { items.push_back(ScriptItem{false, 0, std::move(e), number}); };
    auto wait = [&](double s) { items.push_back(ScriptItem{true, s, HostEvent{}, number}); };
    auto bad = [&](const std::string& why) -> ScriptError {
      return ScriptError(number, "key script line " + std::to_string(number) + ": " + why + ": \"" + std::string(line) + "\"");
    };
    if (line.empty() || line[0] == '#') continue;
    const std::size_t blank = line.find_first_of(" \t");
    const std::string word = UpperWord(line.substr(0, blank));
    const std::string_view arg = blank == std::string_view::npos ? std::string_view() : Trim(line.substr(blank + 1));
    const bool no_arg = arg.empty();

    if (word == "TEXT") {
      // The characters after the one blank that follows TEXT, blanks kept.
      const std::size_t start = raw.find_first_not_of(" \t");
      std::string_view chars = raw.substr(start + 4);
      if (!chars.empty()) chars.remove_prefix(1);
      if (chars.empty()) throw bad("TEXT needs characters");
      HostEvent e = Key(HostKey::kText);
      try {
        e.text = sjis::Sjis(chars);
      } catch (const std::invalid_argument&) {
        throw bad("a character has no Shift-JIS form");
      }
      add(std::move(e));
    } else if (word == "WAIT") {
      double s = 0;
      const std::string a(arg);
      std::size_t used = 0;
      try {
        s = std::stod(a, &used);
      } catch (const std::exception&) {
        throw bad("WAIT needs a number of seconds");
      }
      if (used != a.size() || !(s >= 0) || !std::isfinite(s) || s > 1e6) throw bad("WAIT needs a number of seconds");
      wait(s);
    } else if (word == "INPUT") {
      const std::string a = UpperWord(arg);
      if (a != "ON" && a != "OFF") throw bad("INPUT needs ON or OFF");
      add(Event(HostEvent::Kind::kInputSwitch, a == "ON"));
    } else if (word == "AD") {
      int v = -1;
      const auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), v);
      if (no_arg || ec != std::errc() || p != arg.data() + arg.size() || v < 0 || v > 255) throw bad("AD needs a value 0-255");
      add(Event(HostEvent::Kind::kAdPlug, true));
      add(Event(HostEvent::Kind::kAdKnob, false, v));
    } else if (word == "SPEED") {
      const auto rate = ParseRate(arg);
      if (!rate) throw bad("SPEED needs 1, 0.5, 0.25 or 0.125");
      add(Event(HostEvent::Kind::kSpeed, false, *rate));
    } else if (word == "SNAP") {
      if (!IsSnapName(arg)) throw bad("SNAP needs a plain name (letters, digits, _ - .)");
      HostEvent e = Event(HostEvent::Kind::kSnapshot);
      e.text = std::string(arg);
      add(std::move(e));
    } else {
      if (!no_arg) throw bad("unexpected text after the item");
      static const struct {
        const char* word;
        HostKey key;
      } kKeys[] = {{"UP", HostKey::kUp},     {"DOWN", HostKey::kDown}, {"LEFT", HostKey::kLeft},
                   {"RIGHT", HostKey::kRight}, {"ESC", HostKey::kEsc},   {"RET", HostKey::kReturn},
                   {"STOP", HostKey::kStop}, {"HELP", HostKey::kHelp}};
      bool done = false;
      for (const auto& k : kKeys) {
        if (word == k.word) {
          add(Key(k.key));
          done = true;
        }
      }
      if (done) {
      } else if (word == "SHIFT-DOWN" || word == "SHIFT-UP") {
        add(Event(HostEvent::Kind::kShift, word == "SHIFT-DOWN"));
      } else if (word == "PAUSE" || word == "RESUME") {
        add(Event(HostEvent::Kind::kClock, false, word == "PAUSE" ? kPause : kResume));
      } else if (word == "NOAD") {
        add(Event(HostEvent::Kind::kAdPlug, false));
      } else if (word.size() == 3 && word.compare(0, 2, "C-") == 0 && std::isalpha(static_cast<unsigned char>(word[2]))) {
        add(*ControlKey(word[2]));
      } else if (HostKey f = FunctionKey(word); f != HostKey::kNone) {
        add(Key(f));
      } else if (word.size() > 2 && word.compare(0, 2, "S-") == 0 && FunctionKey(word.substr(2)) != HostKey::kNone) {
        add(Event(HostEvent::Kind::kShift, true));
        wait(0.1);
        add(Key(FunctionKey(word.substr(2))));
        wait(0.1);
        add(Event(HostEvent::Kind::kShift, false));
      } else {
        throw bad("unknown item");
      }
    }
  }
  return items;
}

}  // namespace platform
