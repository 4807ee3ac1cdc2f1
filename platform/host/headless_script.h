#pragma once
// The key script of the headless machine (RIKORO_KEYS): one item a line.
//   F1..F10, S-F1..S-F10 (SHIFT down, the key 0.1 s later, SHIFT up 0.1 s
//   after it), SHIFT-DOWN, SHIFT-UP, UP, DOWN, LEFT, RIGHT, ESC, RET, STOP,
//   HELP, TEXT <characters> (UTF-8, delivered as Shift-JIS), WAIT <seconds>,
//   INPUT ON|OFF, AD <0-255>, NOAD, SNAP <name>, C-<letter>, SPEED <rate>
//   (1, 0.5, 0.25, 0.125: machine time against the script's clock), PAUSE,
//   RESUME, # comment; blank lines are ignored. Item words are read without regard to case.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/backend.h"

namespace platform {

struct ScriptItem {
  bool is_wait = false;
  double wait = 0;  // seconds, for WAIT
  HostEvent event;
  int line = 0;
};

struct ScriptError : std::runtime_error {
  int line;
  ScriptError(int l, const std::string& what) : std::runtime_error(what), line(l) {}
};

// Throws ScriptError naming the first line that cannot be read.
std::vector<ScriptItem> ParseKeyScript(std::string_view text);

}  // namespace platform
