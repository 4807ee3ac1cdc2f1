#include "platform/text/sjis.h"

#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/text/cp932_table.h"
#include "platform/text/utf8.h"

namespace sjis {
namespace {

// The NEC box pieces have no CP932 mapping; this machine shows them as
// the Unicode box-drawing characters.
char32_t NecRow86(std::uint16_t code) {
  switch (code) {
    case 0x86A2: return U'\u2500';
    case 0x86A3: return U'\u2501';
    case 0x86A4: return U'\u2502';
    case 0x86A5: return U'\u2503';
    default: break;
  }
  if (code >= 0x86AE && code <= 0x86ED) return static_cast<char32_t>(0x250C + (code - 0x86AE));
  return 0;
}

struct Tables {
  std::vector<char32_t> to_unicode = std::vector<char32_t>(65536, 0);  // indexed by code
  std::unordered_map<char32_t, std::uint16_t> from_unicode;
};

Tables BuildTables() {
  Tables t;
  for (int b = 0x20; b <= 0x7E; ++b) t.to_unicode[b] = static_cast<char32_t>(b);
  for (int b = 0xA1; b <= 0xDF; ++b) t.to_unicode[b] = static_cast<char32_t>(0xFF61 + (b - 0xA1));
  for (int lead = 0x85; lead <= 0x86; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const std::uint16_t code = static_cast<std::uint16_t>(lead << 8 | trail);
      // Never the preferred form of a character: source text keeps JIS box pieces.
      if (const char32_t cp = NecRow86(code)) t.to_unicode[code] = cp;
    }
  }
  for (std::size_t i = 0; i < kCp932Size; ++i) {
    const auto [code, cp] = kCp932[i];
    if (t.to_unicode[code] != 0) continue;  // the NEC rows above take precedence
    t.to_unicode[code] = cp;
    t.from_unicode.emplace(cp, code);  // the table is in code order: the lowest code wins
  }
  // Characters CP932 writes differently from the JIS forms in source text.
  const std::pair<char32_t, std::uint16_t> aliases[] = {
      {U'\u301C', 0x8160},  // WAVE DASH
      {U'\u2016', 0x8161},  // DOUBLE VERTICAL LINE
      {U'\u2212', 0x817C},  // MINUS SIGN
      {U'\u00A2', 0x8191}, {U'\u00A3', 0x8192}, {U'\u00AC', 0x81CA},
      {U'\u2014', 0x815C},  // EM DASH
  };
  for (const auto& [cp, code] : aliases) t.from_unicode.emplace(cp, code);
  return t;
}

const Tables& T() {
  static const Tables tables = BuildTables();
  return tables;
}

// Decodes one UTF-8 character at s[i]; advances i. Returns 0xFFFFFFFF when invalid.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  const utf8::Decoded c = utf8::DecodeAt(s, i);
  if (c.state != utf8::State::kWhole) {
    ++i;  // each byte of a broken sequence counts alone
    return 0xFFFFFFFF;
  }
  i += c.length;
  return c.code;
}

}  // namespace

bool IsLead(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrail(std::uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

int CharLength(std::string_view text, std::size_t i) {
  if (i + 1 < text.size() && IsLead(static_cast<std::uint8_t>(text[i]))) return 2;
  return 1;
}

std::string_view CutAt(std::string_view text, std::size_t limit) {
  std::size_t end = 0;
  for (const Char c : Chars(text)) {
    if (c.pos + c.bytes.size() > limit) break;
    end = c.pos + c.bytes.size();
  }
  return text.substr(0, end);
}

namespace {

// The UTF-8 bytes of a code point, at `out` (room for 4); how many.
std::size_t PutUtf8(char* out, char32_t cp) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  char bytes[4];
  out.append(bytes, PutUtf8(bytes, cp));
}

char32_t CodePoint(std::uint16_t code) {
  if (code < 0x20) return code;  // control bytes stand for themselves
  const char32_t cp = T().to_unicode[code];
  return cp == 0 ? U'\uFFFD' : cp;
}

std::string Sjis(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const Tables& t = T();
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = DecodeUtf8(utf8, i);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp >= 0xFF61 && cp <= 0xFF9F) {
      out += static_cast<char>(0xA1 + (cp - 0xFF61));
    } else if (auto it = t.from_unicode.find(cp); it != t.from_unicode.end()) {
      out += static_cast<char>(it->second >> 8);
      out += static_cast<char>(it->second & 0xFF);
    } else {
      throw std::invalid_argument("no Shift-JIS form for a character of \"" + std::string(utf8) + "\"");
    }
  }
  return out;
}

std::string Sjis(std::u8string_view utf8) {
  return Sjis(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

std::string Utf8(std::string_view s) {
  // A byte becomes at most three (a half-width kana), a pair at most four;
  // written in place, so a long text is not grown a byte at a time.
  std::string out(s.size() * 3, '\0');
  char* at = out.data();
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    if (b < 0x80) {
      *at++ = static_cast<char>(b);
      ++i;
    } else if (IsLead(b) && i + 1 < s.size() && IsTrail(static_cast<std::uint8_t>(s[i + 1]))) {
      at += PutUtf8(at, CodePoint(static_cast<std::uint16_t>(b << 8 | static_cast<std::uint8_t>(s[i + 1]))));
      i += 2;
    } else {
      at += PutUtf8(at, CodePoint(b));
      ++i;
    }
  }
  out.resize(static_cast<std::size_t>(at - out.data()));
  return out;
}

std::uint16_t ToJis(std::uint16_t code) {
  unsigned c1 = code >> 8;
  unsigned c2 = code & 0xFF;
  c1 -= (c1 <= 0x9F) ? 0x71 : 0xB1;
  c1 = c1 * 2 + 1;
  if (c2 > 0x7F) --c2;
  if (c2 >= 0x9E) {
    c2 -= 0x7D;
    ++c1;
  } else {
    c2 -= 0x1F;
  }
  return static_cast<std::uint16_t>(c1 << 8 | c2);
}

}  // namespace sjis
