#include "platform/machine/control_keys.h"

namespace platform {

std::optional<HostEvent> ControlKey(char key) {
  if (const std::optional<ClockControl> clock = ClockKey(key)) {
    HostEvent e;
    e.kind = HostEvent::Kind::kClock;
    e.value = *clock;
    return e;
  }
  if (key >= 'A' && key <= 'Z') key = static_cast<char>(key - 'A' + 'a');
  if (key < 'a' || key > 'z') return std::nullopt;
  HostEvent e;
  e.kind = HostEvent::Kind::kKey;
  e.key = HostKey::kText;
  e.text = std::string(1, static_cast<char>(key - 'a' + 1));
  return e;
}

std::optional<ClockControl> ClockKey(char key) {
  switch (key) {
    case ' ': return kPauseToggle;
    case '-': case '_': return kSlower;
    case '=': case '+': case '^': return kFaster;
    default: return std::nullopt;
  }
}

char ControlKeyOfByte(unsigned char byte) {
  if (byte >= 1 && byte <= 26) return static_cast<char>('a' + byte - 1);
  // What terminals send for Ctrl+Space, Ctrl+- (and Ctrl+_) and Ctrl+^
  // (beside - on a Japanese keyboard; Ctrl+= sends no code of its own).
  if (byte == 0x00) return ' ';
  if (byte == 0x1F) return '-';
  if (byte == 0x1E) return '^';
  return 0;
}

}  // namespace platform
