/*
 * Converts between letter keys and control bytes 1 to 26: 'C' or 'c' becomes byte 3, and byte 3
 * becomes 'c' again.
 */
#include "platform/control_keys.h"

namespace platform {

std::optional<HostEvent> ControlKey(char key) {
  if (key >= 'A' && key <= 'Z') key = static_cast<char>(key - 'A' + 'a');
  if (key < 'a' || key > 'z') return std::nullopt;
  HostEvent e;
  e.kind = HostEvent::Kind::kKey;
  e.key = HostKey::kText;
  e.text = std::string(1, static_cast<char>(key - 'a' + 1));
  return e;
}

char ControlKeyOfByte(unsigned char byte) {
  if (byte >= 1 && byte <= 26) return static_cast<char>('a' + byte - 1);
  return 0;
}

}  // namespace platform
