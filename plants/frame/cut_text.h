#pragma once
// Texts cut to the cells they may fill.
#include <string>
#include <string_view>

namespace plants {

// The first `limit` bytes of a Shift-JIS text, not splitting a double-byte character.
std::string CutBytes(std::string_view text, std::size_t limit);

}  // namespace plants
