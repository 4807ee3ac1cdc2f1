/*
 * Turns the bytes of a print job into a PDF held in memory. PdfOfPrintJob has the bytes laid out
 * into sheets, draws each sheet on a page of one PdfDocument, ends that page and takes the
 * finished bytes. Cairo streams its output into the document's own string, so a PdfDocument has to
 * stay at its address until Finish has run. Drawing narrows from sheet to cell to glyph:
 * DrawPaperSheet works out positions in points, FillCell scales one character, and ShowTextAt ties
 * glyphs to their text.
 */
#include "platform/printer/pdf_document.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>

#include <stdexcept>

#include "platform/text/sjis.h"
#include "platform/text/utf8.h"

#if defined(__SANITIZE_ADDRESS__)
#define RIKORO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RIKORO_LEAK_CHECKED 1
#endif
#endif
#if defined(RIKORO_LEAK_CHECKED)
// fontconfig's own start-up keeps a block it never frees, whatever the caller does.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace platform::printer {

namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// A font that really holds Kanji: fontconfig falls back to any font at all.
bool HasKanji(FcPattern* font) {
  FcCharSet* set = nullptr;
  // One common Kanji and one heavy ruled-line character stand for the rest; a font without either
  // is refused. The set belongs to the pattern and is not freed here.
  return FcPatternGetCharSet(font, FC_CHARSET, 0, &set) == FcResultMatch && FcCharSetHasChar(set, 0x6F22) &&
         FcCharSetHasChar(set, 0x2503);
}


cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// One character stretched or narrowed to exactly its cell, as the printer's
// fixed-pitch characters are: copied text then keeps its blanks as printed.
void FillCell(cairo_t* cr, double em, double cell, const std::string& utf8, double x, double baseline) {
  // Set anew for each character, because the matrix of the previous one is still in the context.
  cairo_set_font_size(cr, em);
  cairo_text_extents_t te;
  cairo_text_extents(cr, utf8.c_str(), &te);
  // The advance is measured at size em, then only the width is scaled: with em 9.6, cell 4.8 and
  // an advance of 6, the horizontal size becomes 7.68 and the advance 4.8. A character without
  // advance keeps the plain size, which also avoids a division by zero.
  if (te.x_advance > 0) {
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, em * cell / te.x_advance, em);
    cairo_set_font_matrix(cr, &m);
  }
  ShowTextAt(cr, utf8, {x}, baseline);
}

}  // namespace

CairoFontFace JapaneseFontFace() {
  if (!FcInit()) throw std::runtime_error("fontconfig cannot start");
  for (const char* family : {"IPAexGothic", "Noto Sans CJK JP", ""}) {
    Pattern want(FcPatternCreate());
    if (*family) FcPatternAddString(want.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(want.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    // The configuration's rules and the defaults must be in the pattern before FcFontMatch
    // compares it with the fonts.
    FcConfigSubstitute(nullptr, want.get(), FcMatchPattern);
    FcDefaultSubstitute(want.get());
    FcResult result = FcResultNoMatch;
    Pattern found(FcFontMatch(nullptr, want.get(), &result));
    // The family name is only a wish: a match may be another font, and it is taken if it has the
    // characters.
    if (!found || !HasKanji(found.get())) continue;
    CairoFontFace face(cairo_ft_font_face_create_for_pattern(found.get()));
    if (cairo_font_face_status(face.get()) == CAIRO_STATUS_SUCCESS) return face;
  }
  throw std::runtime_error("no Japanese font (install fonts-ipaexfont-gothic)");
}

void ShowTextAt(cairo_t* cr, std::string_view utf8, const std::vector<double>& xs, double baseline) {
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::size_t k = 0;
  for (std::size_t i = 0; i < utf8.size() && k < xs.size(); ++k) {
    const int len = static_cast<int>(::utf8::DecodeAt(utf8, i).length);
    cairo_glyph_t* one = nullptr;
    int count = 0;
    // With one null on entry cairo allocates the glyphs, so each round frees them after copying.
    cairo_scaled_font_text_to_glyphs(font, xs[k], baseline, utf8.data() + i, len, &one, &count, nullptr, nullptr,
                                     nullptr);
    for (int g = 0; g < count; ++g) glyphs.push_back(one[g]);
    cairo_glyph_free(one);
    // A cluster says how many bytes belong to how many glyphs: "A亜" gives {1, 1} and {3, 1} with
    // one glyph each. Cairo wants the clusters to add up to the whole string, hence an x for every
    // character.
    clusters.push_back({len, count});
    i += static_cast<std::size_t>(len);
  }
  cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(), static_cast<int>(glyphs.size()),
                         clusters.data(), static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
}

PdfDocument::PdfDocument()
    : surface_(cairo_pdf_surface_create_for_stream(AppendBytes, &bytes_, kA4WidthPt, kA4HeightPt)),
      cr_(cairo_create(surface_.get())),
      font_(JapaneseFontFace()) {
  // A surface that failed hands its error on to the context, so this one check covers both.
  if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo cannot make a PDF");
  cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "rikoro");
}

// Can be called once, since it gives up the context and the surface. Finishing the surface writes
// the last bytes into bytes_, and its status has to be read before the surface is released.
std::string PdfDocument::Finish() {
  cr_.reset();
  cairo_surface_finish(surface_.get());
  const cairo_status_t status = cairo_surface_status(surface_.get());
  surface_.reset();
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(cairo_status_to_string(status));
  return std::move(bytes_);
}

void DrawPaperSheet(cairo_t* cr, cairo_font_face_t* font, const PaperSheet& sheet) {
  const double column = kColumnInch * kPointsPerInch;
  const double em = 2 * column;  // a full-width character fills its cell
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_font_face(cr, font);
  cairo_set_font_size(cr, em);
  cairo_font_extents_t fe;
  // Ascent and descent are rescaled to add up to one em: 11 and 3 at em 9.6 put the baseline 11 /
  // 14 * 9.6, about 7.54 points, below the line's top.
  cairo_font_extents(cr, &fe);
  // The cell's top is the line's top; the glyph's ascent starts there.
  const double ascent = fe.ascent / (fe.ascent + fe.descent) * em;
  for (const PaperLine& line : sheet.lines) {
    // For y = 20 this is (0.75 + 20 / 120) * 72 = 66 points from the top of the page.
    const double top = (kTopMarginInch + line.y * kPitchUnitInch) * kPointsPerInch;
    for (const PaperChar& c : line.chars) {
      std::string text;
      sjis::AppendUtf8(text, c.code);
      FillCell(cr, em, c.width * column, text, (kLeftMarginInch + c.column * kColumnInch) * kPointsPerInch,
               top + ascent);
    }
  }
  cairo_restore(cr);
}

std::string PdfOfPrintJob(std::string_view bytes) {
  PdfDocument doc;
  for (const PaperSheet& sheet : LayOutJob(bytes)) {
    DrawPaperSheet(doc.Page(), doc.Font(), sheet);
    doc.EndPage();
  }
  return doc.Finish();
}

}  // namespace platform::printer
