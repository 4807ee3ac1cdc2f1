#pragma once
// Everything the machine keeps. Tests read the planes, the trace and the
// printed bytes from here.
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics_plane.h"
#include "platform/text_plane.h"

namespace platform {

struct MachineCore {
  TextPlane text;
  GraphicsPlane graphics;
  // One line per event: "<virtual seconds, 3 decimals> <event> <args>",
  // as RIKORO_TRACE writes them (tone, bell, out, start, end, file, print).
  std::vector<std::string> trace;
  // Every byte sent to the printer since the machine started.
  std::string printed;
  // (the machine's own fields follow)
};

}  // namespace platform
