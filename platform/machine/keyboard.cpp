/*
 * Sorts host keys into traps and buffered bytes, and tracks when the last key has been used up. A
 * key whose trap is not armed with a handler goes through KeyBytes and PushKey into the buffer.
 * Its KeyMark then counts down in KeysTaken until KeyConsumed lets a waiting SHIFT change through,
 * so whoever takes keys from the buffer must report it there.
 */
#include "platform/machine/keyboard.h"

#include <algorithm>

namespace platform {

int TrapOfKey(HostKey k) {
  switch (k) {
    case HostKey::kF1: case HostKey::kF2: case HostKey::kF3: case HostKey::kF4: case HostKey::kF5:
    case HostKey::kF6: case HostKey::kF7: case HostKey::kF8: case HostKey::kF9: case HostKey::kF10:
      // Needs F1 to F10 to be consecutive in HostKey and in the trap numbers: F3 gives trap::kF1 +
      // 2.
      return trap::kF1 + (static_cast<int>(k) - static_cast<int>(HostKey::kF1));
    case HostKey::kUp: return trap::kUp;
    case HostKey::kLeft: return trap::kLeft;
    case HostKey::kRight: return trap::kRight;
    case HostKey::kDown: return trap::kDown;
    case HostKey::kStop: return trap::kStop;
    case HostKey::kHelp: return trap::kHelp;
    default: return 0;
  }
}

std::string KeyBytes(HostKey k) {
  switch (k) {
    case HostKey::kF1: case HostKey::kF2: case HostKey::kF3: case HostKey::kF4: case HostKey::kF5:
    case HostKey::kF6: case HostKey::kF7: case HostKey::kF8: case HostKey::kF9: case HostKey::kF10:
      return key::Extended(static_cast<unsigned char>(key::kCodeF1 + (static_cast<int>(k) - static_cast<int>(HostKey::kF1))));
    case HostKey::kUp: return key::Extended(key::kCodeUp);
    case HostKey::kDown: return key::Extended(key::kCodeDown);
    case HostKey::kLeft: return key::Extended(key::kCodeLeft);
    case HostKey::kRight: return key::Extended(key::kCodeRight);
    case HostKey::kStop: return key::Extended(key::kCodeStop);
    case HostKey::kHelp: return key::Extended(key::kCodeHelp);
    case HostKey::kEsc: return std::string(1, key::kEsc);
    case HostKey::kReturn: return std::string(1, key::kReturn);
    // Empty for kText too, whose bytes travel in the event; PushKey ignores an empty string.
    default: return {};
  }
}

void PushKey(Keyboard& kb, std::string bytes) {
  // The limit counts keys, not bytes: an entry of several bytes takes one place.
  if (bytes.empty() || kb.buffer.size() >= kKeyBufferSize) return;
  kb.buffer.push_back(std::move(bytes));
}

bool Trapped(const Keyboard& kb, int number) {
  if (number < 1 || number > trap::kLast) return false;
  const TrapSlot& t = kb.traps[static_cast<std::size_t>(number)];
  return t.armed && t.handler;
}

bool KeyConsumed(const Keyboard& kb, const Keyboard::KeyMark& mark) {
  if (mark.trap == 0) return mark.keys_ahead == 0;
  const auto& q = kb.pending_traps;
  // Both checks are needed, as ServeTraps removes the number from the queue before the handler
  // runs.
  return std::find(q.begin(), q.end(), mark.trap) == q.end() && !kb.traps[static_cast<std::size_t>(mark.trap)].running;
}

void KeysTaken(Keyboard& kb, std::size_t count) {
  // The min keeps the unsigned count from wrapping: 3 ahead less a flush of 5 gives 0.
  auto take = [count](Keyboard::KeyMark& m) { m.keys_ahead -= std::min(m.keys_ahead, count); };
  if (kb.last_key.trap == 0) take(kb.last_key);
  // The waiting SHIFT change holds its own copy of the mark, so it is counted down separately.
  if (kb.shift_after_key && kb.shift_after_key->key.trap == 0) take(kb.shift_after_key->key);
}

}  // namespace platform
