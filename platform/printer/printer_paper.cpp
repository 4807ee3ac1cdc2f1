/*
 * Plays a printer's byte stream onto sheets of positioned characters. LayOutJob reads commands and
 * characters and moves a Head, whose column, height, pitch and Kanji mode carry over from byte to
 * byte. Head::Put files each character under its height, so text printed after a bare CR meets
 * what is already on that line, and overlaps are settled there and then. Sorting by column and
 * dropping empty sheets wait until the stream has ended.
 */
#include "platform/printer/printer_paper.h"

#include <algorithm>
#include <map>

#include "platform/text/sjis.h"

namespace platform::printer {

namespace {

constexpr std::uint8_t kEsc = 0x1B;

bool IsBlank(char32_t c) { return c == U' ' || c == U'\u3000'; }

// The printer's head: where the next character lands, and the sheets so far.
struct Head {
  // Starts with one sheet because Put writes to the last one. The key is the line's height, so
  // walking the map gives the lines from top to bottom.
  std::vector<std::map<int, PaperLine>> sheets{1};
  int column = 0;
  int y = 0;
  int pitch = kDefaultPitch;
  bool kanji = false;

  void NewSheet() {
    sheets.emplace_back();
    y = 0;
  }
  void LineFeed() {
    y += pitch;
    // A line must fit whole: at pitch 16 the line at 1152 is the last, as 1168 + 16 is more than
    // 1176. The column is kept, since only CR, FF or a wrap goes back to the margin.
    if (y + pitch > kUnitsPerSheet) NewSheet();
  }
  void Put(char32_t code, int width) {
    if (column + width > kColumnsPerLine) {  // the line is full: the printer wraps
      column = 0;
      LineFeed();
    }
    PaperLine& line = sheets.back()[y];
    line.y = y;
    auto& chars = line.chars;
    const int from = column;
    const int to = column + width;
    auto overlaps = [&](const PaperChar& c) { return c.column < to && from < c.column + c.width; };
    // A full-width blank half covered becomes two half-width ones, so the
    // uncovered half stays a blank in the copied text.
    for (std::size_t i = 0; i < chars.size(); ++i) {
      PaperChar& c = chars[i];
      // A blank covered exactly by a full-width character is not split, as it is replaced whole.
      if (c.width == 2 && IsBlank(c.code) && overlaps(c) && (c.column != from || width != 2)) {
        c = {c.column, 1, U' '};
        // This may move the vector's storage, so c must not be used after it.
        chars.push_back({c.column + 1, 1, U' '});
      }
    }
    const bool blank = IsBlank(code);
    const bool on_ink = std::any_of(chars.begin(), chars.end(),
                                    [&](const PaperChar& c) { return !IsBlank(c.code) && overlaps(c); });
    if (!blank || !on_ink) {  // a blank never covers ink
      std::erase_if(chars, [&](const PaperChar& c) { return IsBlank(c.code) && overlaps(c); });
      // Ink over ink keeps both characters, overprinted.
      chars.push_back({column, width, code});
    }
    column += width;
  }
};

// 0 means nothing to print: the byte is skipped and takes no column.
char32_t SingleByte(std::uint8_t b) {
  if ((b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF)) return sjis::CodePoint(b);
  return 0;
}

}  // namespace

std::uint16_t ShiftJisOfJis(std::uint16_t jis) {
  const unsigned j1 = jis >> 8;
  const unsigned j2 = jis & 0xFF;
  if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) return 0;
  // Two JIS rows share one lead byte: 0x3021 gives 0x18 + 0x70 = 0x88 and, its row being even,
  // 0x21 + 0x7E = 0x9F, so 0x889F. The larger offset jumps over the half-width Katakana bytes.
  const unsigned s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
  unsigned s2 = 0;
  if (j1 & 1)
    s2 = j2 + (j2 >= 0x60 ? 0x20 : 0x1F);
  else
    s2 = j2 + 0x7E;
  return static_cast<std::uint16_t>(s1 << 8 | s2);
}

std::vector<PaperSheet> LayOutJob(std::string_view bytes) {
  Head head;
  const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  for (std::size_t i = 0; i < bytes.size();) {
    const std::uint8_t b = at(i);
    if (b == kEsc) {
      // An ESC at the very end reads as command 0 and the step of two ends the loop.
      const std::uint8_t c = i + 1 < bytes.size() ? at(i + 1) : 0;
      if (c == 'K') {
        head.kanji = true;
      } else if (c == 'H') {
        head.kanji = false;
      } else if (c == 'T' && i + 3 < bytes.size()) {
        const auto d1 = at(i + 2), d2 = at(i + 3);
        if (d1 >= '0' && d1 <= '9' && d2 >= '0' && d2 <= '9') {
          const int pitch = (d1 - '0') * 10 + (d2 - '0');
          // Pitch 00 is ignored; with it a line feed would not move.
          if (pitch > 0) head.pitch = pitch;
          i += 2;
        }
      }
      i += 2;
      continue;
    }
    if (b == '\r') {
      head.column = 0;
    } else if (b == '\n') {
      head.LineFeed();
    } else if (b == '\f') {
      head.column = 0;
      head.NewSheet();
    } else if (head.kanji && i + 1 < bytes.size()) {
      const std::uint8_t lo = at(i + 1);
      i += 2;
      if (b == 0) {
        if (const char32_t c = SingleByte(lo)) head.Put(c, 1);
      } else if (const std::uint16_t code = ShiftJisOfJis(static_cast<std::uint16_t>(b << 8 | lo))) {
        head.Put(sjis::CodePoint(code), 2);
      } else {
        head.Put(U'\uFFFD', 2);
      }
      continue;
    } else if (const char32_t c = SingleByte(b)) {
      head.Put(c, 1);
    }
    ++i;
  }
  std::vector<PaperSheet> out;
  for (auto& sheet : head.sheets) {
    PaperSheet s;
    for (auto& [y, line] : sheet) {
      if (line.chars.empty()) continue;
      std::sort(line.chars.begin(), line.chars.end(),
                [](const PaperChar& a, const PaperChar& b) { return a.column < b.column; });
      s.lines.push_back(std::move(line));
    }
    // "a\f\fb" gives two sheets, as the one between holds no characters.
    if (!s.lines.empty()) out.push_back(std::move(s));
  }
  if (out.empty()) out.emplace_back();  // a job without ink still comes out as one sheet
  return out;
}

}  // namespace platform::printer
