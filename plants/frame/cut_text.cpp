/*
 * Copies the cut into a string that outlives the source text.
 */
#include "plants/frame/cut_text.h"

#include "platform/text/sjis.h"

namespace plants {

std::string CutBytes(std::string_view text, std::size_t limit) { return std::string(sjis::CutAt(text, limit)); }

}  // namespace plants
