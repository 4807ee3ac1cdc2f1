// The headless machine's key script: any bytes either read as items or
// stop with the number of a line that cannot be read.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_desk.h"
#include "platform/host/headless_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  try {
    const std::vector<platform::ScriptItem> items = platform::ParseKeyScript(text);
    int last = 1;
    for (const platform::ScriptItem& item : items) {
      if (item.line < last || item.line > lines) fuzz::Fail("an item names a line out of order");
      last = item.line;
      if (item.is_wait && (!std::isfinite(item.wait) || item.wait < 0)) fuzz::Fail("a wait of no sensible length");
    }
  } catch (const platform::ScriptError& e) {
    if (e.line < 1 || e.line > lines) fuzz::Fail("the error names no line of the script");
  }
  return 0;
}
