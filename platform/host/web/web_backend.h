#pragma once
// The kit in a browser page (emscripten): the window's canvas and board on
// an HTML canvas, the page's keys and on-screen buttons, WebAudio tones, the
// real clock. Waits yield to the browser (ASYNCIFY), so an idle kit sleeps.
#include <memory>
#include <vector>

#include "platform/machine/backend.h"
#include "platform/host/headless_script.h"

namespace platform {

// `script` (the page's ?keys=) is served on the real clock, as the headless
// machine serves RIKORO_KEYS on its virtual one; the kit runs on after it.
std::unique_ptr<Backend> MakeWebBackend(std::vector<ScriptItem> script);

}  // namespace platform
