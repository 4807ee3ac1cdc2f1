// Shift-JIS: decoding any bytes to UTF-8 and back, the JIS codes of the
// printer, and the printer's conversion of a line in both of its modes.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/text/sjis.h"
#include "fuzz/fuzz_desk.h"
#include "platform/machine/machine_core.h"
#include "trainer/print/printer_output.h"

namespace {

// True when s is well-formed UTF-8 (no overlong forms checked: the decoder
// never writes them).
bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((static_cast<std::uint8_t>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

std::size_t CharCount(std::string_view s) {
  std::size_t n = 0;
  for ([[maybe_unused]] const sjis::Char c : sjis::Chars(s)) ++n;
  return n;
}

void CheckJis(std::uint16_t code) {
  const auto lead = static_cast<std::uint8_t>(code >> 8);
  const auto trail = static_cast<std::uint8_t>(code & 0xFF);
  // The JIS X 0208 rows (leads up to EFh) land on 21h..7Eh in both bytes.
  if (!sjis::IsLead(lead) || !sjis::IsTrail(trail) || lead > 0xEF) return;
  const std::uint16_t jis = sjis::ToJis(code);
  const unsigned hi = jis >> 8;
  const unsigned lo = jis & 0xFF;
  if (hi < 0x21 || hi > 0x7E || lo < 0x21 || lo > 0x7E) fuzz::Fail("ToJis outside the JIS rows");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);

  const std::string utf8 = sjis::Utf8(text);
  if (!IsUtf8(utf8)) fuzz::Fail("Utf8 wrote malformed UTF-8");
  // Back again: either no Shift-JIS form, or one that reads as the same text
  // (host file names rely on it).
  try {
    if (sjis::Utf8(sjis::Sjis(utf8)) != utf8) fuzz::Fail("Shift-JIS and back is another text");
  } catch (const std::invalid_argument&) {
  }
  // The bytes as UTF-8 source text.
  try {
    (void)sjis::Sjis(text);
  } catch (const std::invalid_argument&) {
  }

  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const auto code = static_cast<std::uint16_t>(data[i] << 8 | data[i + 1]);
    CheckJis(code);
    (void)sjis::CodePoint(code);
  }

  platform::Machine& m = fuzz::Desk();
  const std::size_t chars = CharCount(text);
  PrintText(m, text);
  PrintKanjiLine(m, text);
  // Kanji mode: ESC K, two bytes a character, ESC H CR LF.
  const std::size_t kanji = 2 + 2 * chars + 4;
  if (m.Core().printed.size() < kanji) fuzz::Fail("a printed line lost characters");
  const std::string_view line = std::string_view(m.Core().printed).substr(m.Core().printed.size() - kanji);
  if (line.substr(0, 2) != "\x1bK" || line.substr(line.size() - 4) != "\x1bH\r\n") fuzz::Fail("a Kanji line is not framed");
  return 0;
}
