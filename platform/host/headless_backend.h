#pragma once
// The headless backend: virtual time, no screen, events from a key script.
#include <memory>
#include <vector>

#include "platform/machine/backend.h"
#include "platform/host/headless_script.h"

namespace platform {

// Items are served by time: an item is due when the one before it has been
// served and the WAITs between have passed (counted from that serving).
// Once the last item is served the backend reports kScriptEnd.
std::unique_ptr<Backend> MakeHeadlessBackend(std::vector<ScriptItem> script);

}  // namespace platform
