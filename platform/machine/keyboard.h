#pragma once
// Key traps, the key buffer and the SHIFT state.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/machine/backend.h"
#include "platform/machine/machine.h"

namespace platform {

inline constexpr std::size_t kKeyBufferSize = 16;

struct TrapSlot {
  std::function<void()> handler;
  bool armed = false;
  bool running = false;  // a handler is not re-entered while it runs
};

struct Keyboard {
  std::array<TrapSlot, trap::kLast + 1> traps{};
  std::deque<int> pending_traps;    // trapped keys waiting for their handler
  std::deque<std::string> buffer;   // keys of traps not armed, as bytes
  bool shift = false;
  // After a SHIFT change, keys that follow wait until the program has read
  // the SHIFT state (or a short while has passed).
  bool shift_unseen = false;
  std::int64_t shift_hold_until_ns = 0;
  // Where the last key went: its trap (0 when it went into the buffer) and
  // how many buffered keys must be taken before it is gone, itself included.
  struct KeyMark {
    int trap = 0;
    std::size_t keys_ahead = 0;
  };
  KeyMark last_key;
  // A SHIFT change marked `after_key`, waiting for that key to be consumed.
  struct ShiftAfterKey {
    KeyMark key;
    bool on = false;
  };
  std::optional<ShiftAfterKey> shift_after_key;
};

// The trap a host key fires (0 for none) and the bytes it gives when no
// trap takes it.
int TrapOfKey(HostKey k);
std::string KeyBytes(HostKey k);
// Into the buffer; a full buffer drops the key as the BIOS did.
void PushKey(Keyboard& kb, std::string bytes);
bool Trapped(const Keyboard& kb, int number);  // armed with a handler
// The key is consumed: its trap has been served (or dropped), or its bytes
// have left the buffer.
bool KeyConsumed(const Keyboard& kb, const Keyboard::KeyMark& mark);
// One buffered key was taken (count 1) or all were flushed.
void KeysTaken(Keyboard& kb, std::size_t count);

}  // namespace platform
