// The page has no cairo and no processes: a print job becomes a PDF of
// image pages, each sheet drawn at 120 dpi in 1-bit pixels with the
// screen's own glyphs (a single-byte column is 8 pixels, a line unit 1).
#include <spawn.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/machine/glyphs.h"
#include "platform/printer/print_job_pdf.h"
#include "platform/printer/printer_paper.h"

namespace platform::printer {

namespace {

constexpr int kDotsPerInch = 120;
constexpr int kSheetWidth = static_cast<int>(kPaperWidthInch * kDotsPerInch);
constexpr int kSheetHeight = static_cast<int>(kPaperHeightInch * kDotsPerInch);
constexpr int kRowBytes = (kSheetWidth + 7) / 8;

// One sheet's pixels, a row of kRowBytes per line; a set bit is ink.
using Bitmap = std::vector<std::uint8_t>;

// The glyph the screen shows for a character, by its Shift-JIS code.
const Glyph* GlyphOf(char32_t code) {
  std::string utf8;
  sjis::AppendUtf8(utf8, code);
  std::string bytes;
  try {
    bytes = sjis::Sjis(utf8);
  } catch (const std::invalid_argument&) {
    return nullptr;  // no Shift-JIS form: the cell stays blank
  }
  if (bytes.size() == 1) return FindGlyph(static_cast<std::uint8_t>(bytes[0]));
  if (bytes.size() != 2) return nullptr;
  return FindGlyph(static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[0]) << 8 |
                                              static_cast<std::uint8_t>(bytes[1])));
}

void Ink(Bitmap& bits, int x, int y) {
  if (x < 0 || y < 0 || x >= kSheetWidth || y >= kSheetHeight) return;
  bits[static_cast<std::size_t>(y * kRowBytes + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
}

Bitmap DrawSheet(const PaperSheet& sheet) {
  Bitmap bits(static_cast<std::size_t>(kRowBytes * kSheetHeight), 0);
  constexpr int kLeft = static_cast<int>(kLeftMarginInch * kDotsPerInch);
  constexpr int kTop = static_cast<int>(kTopMarginInch * kDotsPerInch);
  for (const PaperLine& line : sheet.lines) {
    for (const PaperChar& c : line.chars) {
      const Glyph* g = GlyphOf(c.code);
      if (g == nullptr) continue;
      // A glyph fills its cell's width: a narrow one in a wide cell is centred.
      const int cell = c.width * 8;
      const int x0 = kLeft + c.column * 8 + (cell - g->width) / 2;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < g->width; ++x)
          if (GlyphPixel(*g, x, y)) Ink(bits, x0 + x, kTop + line.y + y);
    }
  }
  return bits;
}

// PDF's RunLengthDecode: a count n < 128 copies n+1 bytes, 257-n repeats one.
std::string RunLength(const Bitmap& in) {
  std::string out;
  std::size_t i = 0;
  while (i < in.size()) {
    std::size_t run = 1;
    while (i + run < in.size() && run < 128 && in[i + run] == in[i]) ++run;
    if (run >= 2) {
      out += static_cast<char>(257 - run);
      out += static_cast<char>(in[i]);
      i += run;
      continue;
    }
    std::size_t n = 0;  // literal bytes up to the next pair of equal ones
    while (i + n < in.size() && n < 128 && !(i + n + 1 < in.size() && in[i + n] == in[i + n + 1])) ++n;
    if (n == 0) n = 1;
    out += static_cast<char>(n - 1);
    out.append(reinterpret_cast<const char*>(&in[i]), n);
    i += n;
  }
  out += static_cast<char>(128);
  return out;
}

// A PDF assembled object by object, keeping each one's offset for the xref.
struct PdfWriter {
  std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;

  void Object(int number, const std::string& body) {
    if (offsets.size() < static_cast<std::size_t>(number)) offsets.resize(static_cast<std::size_t>(number));
    offsets[static_cast<std::size_t>(number - 1)] = out.size();
    out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
  }
  void Stream(int number, const std::string& dict, const std::string& data) {
    Object(number, "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
  }
  std::string Finish() {
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t o : offsets) {
      char entry[24];
      std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", o);
      out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return std::move(out);
  }
};

}  // namespace

std::string PdfOfPrintJob(std::string_view bytes) {
  const std::vector<PaperSheet> sheets = LayOutJob(bytes);
  PdfWriter pdf;
  // 1 catalog, 2 pages; each sheet n (from 0) is page 3+3n, content 4+3n, image 5+3n.
  std::string kids;
  for (std::size_t n = 0; n < sheets.size(); ++n) kids += std::to_string(3 + 3 * n) + " 0 R ";
  pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(sheets.size()) + " >>");
  for (std::size_t n = 0; n < sheets.size(); ++n) {
    const int page = static_cast<int>(3 + 3 * n);
    pdf.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.276 841.89] /Contents " +
                         std::to_string(page + 1) + " 0 R /Resources << /XObject << /Im0 " +
                         std::to_string(page + 2) + " 0 R >> >> >>");
    pdf.Stream(page + 1, "", "q 595.276 0 0 841.89 0 0 cm /Im0 Do Q");
    pdf.Stream(page + 2,
               "/Type /XObject /Subtype /Image /Width " + std::to_string(kSheetWidth) + " /Height " +
                   std::to_string(kSheetHeight) + " /ImageMask true /Decode [1 0] /Filter /RunLengthDecode",
               RunLength(DrawSheet(sheets[n])));
  }
  return pdf.Finish();
}

}  // namespace platform::printer

// emscripten's libc declares it but has none; there is no lp to start.
extern "C" int posix_spawnp(pid_t* /*pid*/, const char* /*file*/, const posix_spawn_file_actions_t* /*actions*/,
                            const posix_spawnattr_t* /*attr*/, char* const /*argv*/[], char* const /*envp*/[]) {
  return ENOSYS;
}
