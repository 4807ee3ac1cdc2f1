#pragma once
// The terminal's keys: the byte sequences of the common terminals turned
// into host events. A terminal cannot report SHIFT by itself, so a Shift+Fn
// sequence becomes SHIFT down, the key, and SHIFT up once the key has been
// consumed; Tab latches SHIFT down and up.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/backend.h"

namespace platform::terminal {

// An Esc byte with nothing after it for this long is the Esc key.
inline constexpr double kEscTimeout = 0.05;

struct KeyDecoder {
  // The Linux console sends Shift+F1 and Shift+F2 as F11 and F12.
  bool linux_console = false;
  bool shift_latched = false;  // Tab
  std::string pending;         // an unfinished sequence
  double pending_since = 0;    // when its last byte came
};

// Decodes the bytes that came at `now` (seconds); an unfinished sequence
// waits for more bytes or for the time-out.
std::vector<HostEvent> DecodeKeys(KeyDecoder& d, std::string_view bytes, double now);
// Once kEscTimeout has passed since the last byte: a lone Esc is the Esc
// key, any other unfinished sequence is dropped.
std::vector<HostEvent> ExpireKeys(KeyDecoder& d, double now);
// When ExpireKeys has something to do; nothing when no sequence waits.
std::optional<double> KeyDeadline(const KeyDecoder& d);

}  // namespace platform::terminal
