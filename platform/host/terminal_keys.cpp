#include "platform/host/terminal_keys.h"

#include <cstdint>

#include "platform/machine/control_keys.h"
#include "platform/text/utf8.h"

namespace platform::terminal {
namespace {

constexpr char kEscByte = 0x1B;
constexpr char kCtrlC = 0x03;
constexpr char kTab = 0x09;
// A sequence longer than this is no key: dropped.
constexpr std::size_t kMaxSequence = 32;

struct Out {
  KeyDecoder& d;
  std::vector<HostEvent>& events;

  void Key(HostKey k) {
    HostEvent e;
    e.key = k;
    events.push_back(std::move(e));
  }
  void Shift(bool on, bool after_key) {
    HostEvent e;
    e.kind = HostEvent::Kind::kShift;
    e.on = on;
    e.after_key = after_key;
    events.push_back(std::move(e));
  }
  // SHIFT is down from just before the key until it has been consumed.
  void ShiftedKey(HostKey k) {
    if (d.shift_latched) return Key(k);
    Shift(true, false);
    Key(k);
    Shift(false, true);
  }
  void Text(char byte) {
    if (events.empty() || events.back().kind != HostEvent::Kind::kKey || events.back().key != HostKey::kText) {
      HostEvent e;
      e.key = HostKey::kText;
      events.push_back(std::move(e));
    }
    events.back().text += byte;
  }
  void Control(unsigned char byte) {
    if (const auto e = ControlKey(ControlKeyOfByte(byte))) events.push_back(*e);
  }
  void ToggleLatch() {
    d.shift_latched = !d.shift_latched;
    Shift(d.shift_latched, false);
  }
};

HostKey FunctionKey(int n) { return static_cast<HostKey>(static_cast<int>(HostKey::kF1) + n - 1); }

// Terminal function key n (1..20; 13..20 are Shift+F3..F10 on the consoles).
void Function(Out& out, int n, bool shift) {
  if (out.d.linux_console && (n == 11 || n == 12)) {
    n -= 10;
    shift = true;
  }
  if (n >= 13 && n <= 20) {
    n -= 10;
    shift = true;
  }
  if (n == 11) return out.Key(HostKey::kHelp);
  if (n == 12) return out.Key(HostKey::kStop);
  if (n < 1 || n > 10) return;
  if (shift) return out.ShiftedKey(FunctionKey(n));
  out.Key(FunctionKey(n));
}

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, ...).
bool ShiftModifier(int modifier) { return modifier > 1 && ((modifier - 1) & 1) != 0; }

// Function key number of "ESC [ n ~"; 0 for none.
int TildeFunction(int n) {
  if (n >= 11 && n <= 15) return n - 10;  // F1..F5 (vt220, rxvt)
  if (n >= 17 && n <= 21) return n - 11;  // F6..F10
  if (n == 23 || n == 24) return n - 12;  // F11, F12
  if (n == 25 || n == 26) return n - 12;  // F13, F14
  if (n == 28 || n == 29) return n - 13;  // F15, F16
  if (n >= 31 && n <= 34) return n - 14;  // F17..F20
  return 0;
}

// The final letter of "ESC [ ..." or "ESC O ..." (`ss3`).
void Letter(Out& out, char final, bool ss3, bool has_params, int modifier) {
  const bool shift = ShiftModifier(modifier);
  switch (final) {
    case 'A': return out.Key(HostKey::kUp);
    case 'B': return out.Key(HostKey::kDown);
    case 'C': return out.Key(HostKey::kRight);
    case 'D': return out.Key(HostKey::kLeft);
    case 'F': return out.Key(HostKey::kHelp);  // End
    case 'M':
      if (ss3) out.Key(HostKey::kReturn);  // keypad Enter
      return;
    case 'Z': return out.ToggleLatch();  // Shift+Tab
    case 'P': case 'Q': case 'R': case 'S':
      // "ESC [ P" alone is the Linux console's Pause.
      if (final == 'P' && !ss3 && !has_params) return out.Key(HostKey::kStop);
      return Function(out, final - 'P' + 1, shift);
    default: return;
  }
}

struct Csi {
  std::vector<int> params;
  char final = 0;
};

// "ESC [ ..." from pending[0]: its length, or 0 when it is unfinished.
std::size_t ParseCsi(std::string_view s, Csi& csi) {
  std::size_t i = 2;
  int value = -1;
  for (; i < s.size(); ++i) {
    const char b = s[i];
    if (b >= '0' && b <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (b - '0');
      if (value > 9999) value = 9999;
    } else if (b == ';') {
      csi.params.push_back(value);
      value = -1;
    } else if (b >= 0x3A && b <= 0x3F) {
      // private markers: kept out of the numbers
    } else {
      break;
    }
  }
  csi.params.push_back(value);
  for (; i < s.size(); ++i) {
    const char b = s[i];
    if (b == '$') break;  // rxvt's Shift forms end with '$'
    if (b < 0x20 || b > 0x2F) break;
  }
  if (i >= s.size()) return 0;
  csi.final = s[i];
  return i + 1;
}

int Param(const Csi& csi, std::size_t k, int fallback) {
  return k < csi.params.size() && csi.params[k] >= 0 ? csi.params[k] : fallback;
}

void DoCsi(Out& out, const Csi& csi) {
  const int first = Param(csi, 0, 1);
  const int modifier = Param(csi, 1, 1);
  const char f = csi.final;
  if (f == '~' || f == '$' || f == '^' || f == '@') {
    if (first == 4 || first == 8) return out.Key(HostKey::kHelp);  // End
    if (const int n = TildeFunction(first); n != 0) Function(out, n, f == '$' || ShiftModifier(modifier));
    return;
  }
  if (f >= 0x40 && f <= 0x7E) Letter(out, f, false, csi.params.size() > 1 || csi.params[0] >= 0, modifier);
}

// Typed characters: ASCII as it is, half-width katakana as its Shift-JIS
// byte; characters without a single-byte form are dropped.
void TypedChar(Out& out, char32_t cp) {
  if (cp >= 0xFF61 && cp <= 0xFF9F) out.Text(static_cast<char>(0xA1 + (cp - 0xFF61)));
}

// Decodes one key from the front of d.pending: the bytes used, or 0 when
// the sequence is unfinished.
std::size_t DecodeOne(Out& out) {
  const std::string_view s = out.d.pending;
  const char b = s[0];
  if (b != kEscByte) {
    const auto u = static_cast<std::uint8_t>(b);
    if (b == '\r' || b == '\n') {
      out.Key(HostKey::kReturn);
    } else if (b == kCtrlC) {
      out.Key(HostKey::kStop);
    } else if (b == kTab) {
      out.ToggleLatch();
    } else if (u < 0x20) {
      out.Control(u);  // Ctrl+letter; Ctrl+C, Ctrl+I and Ctrl+M are the keys above
    } else if (u < 0x7F) {
      out.Text(b);
    } else if (u >= 0x80) {
      const utf8::Decoded c = utf8::DecodeAt(s, 0);
      if (c.state == utf8::State::kUnfinished) return 0;
      if (c.state == utf8::State::kWhole) TypedChar(out, c.code);
      return c.length;  // broken bytes are dropped
    }
    return 1;  // DEL does nothing
  }
  if (s.size() < 2) return 0;
  if (s[1] == '[') {
    if (s.size() >= 3 && s[2] == '[') {  // the Linux console's F1..F5
      if (s.size() < 4) return 0;
      if (s[3] >= 'A' && s[3] <= 'E') Function(out, s[3] - 'A' + 1, false);
      return 4;
    }
    Csi csi;
    const std::size_t used = ParseCsi(s, csi);
    if (used == 0) return s.size() > kMaxSequence ? s.size() : 0;
    DoCsi(out, csi);
    return used;
  }
  if (s[1] == 'O') {
    if (s.size() < 3) return 0;
    std::size_t at = 2;
    int modifier = 1;
    if (s[2] >= '1' && s[2] <= '9') {  // older xterms: "ESC O 2 P" for Shift+F1
      if (s.size() < 4) return 0;
      modifier = s[2] - '0';
      at = 3;
    }
    Letter(out, s[at], true, true, modifier);
    return at + 1;
  }
  // Esc followed by another key (Esc typed quickly, or Alt+key).
  out.Key(HostKey::kEsc);
  return 1;
}

}  // namespace

std::vector<HostEvent> DecodeKeys(KeyDecoder& d, std::string_view bytes, double now) {
  std::vector<HostEvent> events;
  if (bytes.empty()) return events;
  d.pending += bytes;
  d.pending_since = now;
  Out out{d, events};
  while (!d.pending.empty()) {
    const std::size_t used = DecodeOne(out);
    if (used == 0) break;
    d.pending.erase(0, used);
  }
  return events;
}

std::vector<HostEvent> ExpireKeys(KeyDecoder& d, double now) {
  std::vector<HostEvent> events;
  if (d.pending.empty() || now < d.pending_since + kEscTimeout) return events;
  Out out{d, events};
  if (d.pending == std::string(1, kEscByte)) out.Key(HostKey::kEsc);
  d.pending.clear();
  return events;
}

std::optional<double> KeyDeadline(const KeyDecoder& d) {
  if (d.pending.empty()) return std::nullopt;
  return d.pending_since + kEscTimeout;
}

}  // namespace platform::terminal
