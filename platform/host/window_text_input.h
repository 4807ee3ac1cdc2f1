#pragma once
// Typed text from the window (UTF-8, perhaps from an input method) as the
// single-byte Shift-JIS the old keyboard produced.
#include <string>
#include <string_view>

namespace platform::window {

// ASCII and half-width katakana pass; full-width ASCII, full-width
// katakana and hiragana become their half-width forms (a voiced kana is a
// kana byte and DEh/DFh). Anything else is dropped.
std::string TypedSjis(std::string_view utf8);

}  // namespace platform::window
