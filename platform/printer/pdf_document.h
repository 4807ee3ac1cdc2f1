#pragma once
// PDF documents drawn with cairo in a Japanese font found through
// fontconfig. Characters are real text: they can be searched and copied.
#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/print_job_pdf.h"
#include "platform/printer/printer_paper.h"

namespace platform::printer {

inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kA4WidthPt = kPaperWidthInch * kPointsPerInch;
inline constexpr double kA4HeightPt = kPaperHeightInch * kPointsPerInch;

struct CairoDeleter {
  void operator()(cairo_t* p) const { cairo_destroy(p); }
  void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
  void operator()(cairo_font_face_t* p) const { cairo_font_face_destroy(p); }
};
using CairoContext = std::unique_ptr<cairo_t, CairoDeleter>;
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using CairoFontFace = std::unique_ptr<cairo_font_face_t, CairoDeleter>;

// The Japanese font (IPAex Gothic, else Noto Sans CJK JP, else whatever
// fontconfig offers for Japanese). Throws std::runtime_error when fontconfig
// has no font with Kanji.
CairoFontFace JapaneseFontFace();

// Draws UTF-8 text with each character's left edge at the given x (points)
// on one baseline; `xs` has one entry per character.
void ShowTextAt(cairo_t* cr, std::string_view utf8, const std::vector<double>& xs, double baseline);

// A PDF written into memory, page by page.
class PdfDocument {
 public:
  PdfDocument();  // A4 portrait; throws std::runtime_error when cairo fails
  cairo_t* Page() { return cr_.get(); }
  cairo_font_face_t* Font() { return font_.get(); }
  void EndPage() { cairo_show_page(cr_.get()); }
  // Finishes the document and returns its bytes.
  std::string Finish();

 private:
  std::string bytes_;
  CairoSurface surface_;
  CairoContext cr_;
  CairoFontFace font_;
};

// Draws one printed sheet on the current page.
void DrawPaperSheet(cairo_t* cr, cairo_font_face_t* font, const PaperSheet& sheet);


}  // namespace platform::printer
