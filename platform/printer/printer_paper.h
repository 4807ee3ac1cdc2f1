#pragma once
// The Kanji printer's paper: what its byte stream lays onto A4 sheets.
//
// The printer starts a job in single-byte (ANK) mode with the line pitch of
// 1/6 inch. ESC "K" and ESC "H" switch Kanji mode on and off; in Kanji mode
// every two bytes are one character, a JIS code or 00h and a single byte.
// ESC "T" and two digits set the line pitch in 1/120 inch. CR returns to the
// left margin, LF feeds a line, FF starts a new sheet. A full-width
// character is 2/15 inch wide and a single-byte one half that, so a Kanji
// line at pitch 16 is as high as its characters are wide and ruled-line
// characters join in both directions. Other escape sequences are taken in
// and change nothing on the paper.
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::printer {

inline constexpr double kPaperWidthInch = 210.0 / 25.4;   // A4
inline constexpr double kPaperHeightInch = 297.0 / 25.4;
inline constexpr double kLeftMarginInch = 1.0;
inline constexpr double kTopMarginInch = 0.75;
inline constexpr double kColumnInch = 1.0 / 15;  // one single-byte character
inline constexpr double kPitchUnitInch = 1.0 / 120;
inline constexpr int kColumnsPerLine = 90;           // 6 inches
inline constexpr int kUnitsPerSheet = 10 * 120 - 24;  // printable height in pitch units
inline constexpr int kDefaultPitch = 20;              // 1/6 inch

// One character on the paper. Blanks are kept (they are text to copy) but
// give way to any character printed over them.
struct PaperChar {
  int column = 0;  // from the left margin, in single-byte columns
  int width = 1;   // 1 or 2 columns
  char32_t code = 0;
};

// One paper line: everything printed at the same height, in column order.
struct PaperLine {
  int y = 0;  // from the top margin, in 1/120 inch
  std::vector<PaperChar> chars;
};

struct PaperSheet {
  std::vector<PaperLine> lines;  // top to bottom
};

// The sheets of one job; at least one (a job without ink gives a blank sheet).
std::vector<PaperSheet> LayOutJob(std::string_view bytes);

// JIS X 0208 code -> Shift-JIS code; 0 when it is not a JIS code.
std::uint16_t ShiftJisOfJis(std::uint16_t jis);

}  // namespace platform::printer
