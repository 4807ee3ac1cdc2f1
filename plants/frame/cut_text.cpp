#include "plants/frame/cut_text.h"

#include "common/sjis.h"

namespace plants {

std::string CutBytes(std::string_view text, std::size_t limit) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = end + static_cast<std::size_t>(sjis::CharLength(text, end));
    if (next > limit) break;
    end = next;
  }
  return std::string(text.substr(0, end));
}

}  // namespace plants
