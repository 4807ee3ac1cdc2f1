/*
 * Draws the worksheet's pages with cairo, in points on A4: a printed sheet scaled to the page, or
 * a flowchart under the name line. For a flowchart, FlowchartArea comes first and gives the layout
 * its rectangle and a way to measure text; DrawFlowchartPage then draws the finished boxes, arrows
 * and texts at the coordinates they carry. The helpers share the state of the cairo context, so a
 * font size, colour or current point set by one is still there for the next. Ending the page is
 * left to the caller.
 */
#include "tools/sheet/worksheet.h"

#include <algorithm>
#include <cmath>

#include "platform/text/sjis.h"
#include "platform/printer/pdf_document.h"
#include "tools/sheet/ruby.h"

namespace sheet {

namespace {

using platform::printer::kA4HeightPt;
using platform::printer::kA4WidthPt;

constexpr double kMargin = 42;      // points, about 15 mm
constexpr double kHeaderHeight = 70;
constexpr double kLineWidth = 0.8;

// Measures at the font and size now set in the context, so the caller sets them first. The advance
// is taken and not the width of the ink, so blanks count as well.
double TextWidth(cairo_t* cr, const std::string& utf8) {
  cairo_text_extents_t te;
  cairo_text_extents(cr, utf8.c_str(), &te);
  return te.x_advance;
}

// Text with its left end at x on the baseline; with ruby, the readings of
// its words above it in a half-size font.
void Label(cairo_t* cr, const std::string& utf8, double x, double baseline, double size, bool ruby) {
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, utf8.c_str());
  if (!ruby) return;
  for (const RubyWord& w : RubyWords(utf8)) {
    // The round before left the half size set, and the word's place has to be measured in the size
    // of the label itself.
    cairo_set_font_size(cr, size);
    const double from = x + TextWidth(cr, utf8.substr(0, w.begin));
    const double to = x + TextWidth(cr, utf8.substr(0, w.end));
    cairo_set_font_size(cr, size * 0.5);
    const double rw = TextWidth(cr, w.reading);
    // Centres the reading over its word. For a word from 100 to 124 and a reading 30 wide, it
    // starts at 112 - 15 = 97 and so overhangs by 3 on both sides.
    cairo_move_to(cr, (from + to) / 2 - rw / 2, baseline - size * 0.95);
    cairo_show_text(cr, w.reading.c_str());
  }
  // Callers measure with the context after this returns, as NameLine does to move on, so the full
  // size is put back.
  cairo_set_font_size(cr, size);
}

// Centres the text on (cx, cy). At size 12 and cy 100 the baseline is 104.2; with ruby it moves
// down to 107.8, and the readings have theirs 11.4 higher, at 96.4.
void CentredLabel(cairo_t* cr, const std::string& utf8, double cx, double cy, double size, bool ruby) {
  cairo_set_font_size(cr, size);
  const double w = TextWidth(cr, utf8);
  // With ruby the pair of lines is centred: the readings take the top.
  const double baseline = cy + size * 0.35 + (ruby ? size * 0.3 : 0);
  Label(cr, utf8, cx - w / 2, baseline, size, ruby);
}

void Outline(cairo_t* cr, const Box& b) {
  const double r = b.h / 2;
  switch (b.shape) {
    case Shape::kTerminal:
      // Showing text leaves a current point behind, and cairo_arc would draw a line from it to the
      // start of the arc; a new sub-path prevents that.
      cairo_new_sub_path(cr);
      cairo_arc(cr, b.x + b.w - r, b.y + r, r, -M_PI / 2, M_PI / 2);
      // Cairo joins the end of the right arc to the start of this one, which makes the bottom
      // edge; closing the path makes the top.
      cairo_arc(cr, b.x + r, b.y + r, r, M_PI / 2, 3 * M_PI / 2);
      cairo_close_path(cr);
      break;
    case Shape::kDecision:
      cairo_move_to(cr, b.x + b.w / 2, b.y);
      cairo_line_to(cr, b.x + b.w, b.y + b.h / 2);
      cairo_line_to(cr, b.x + b.w / 2, b.y + b.h);
      cairo_line_to(cr, b.x, b.y + b.h / 2);
      cairo_close_path(cr);
      break;
    case Shape::kPredefined: {
      cairo_rectangle(cr, b.x, b.y, b.w, b.h);
      // The inner bars stand in by 6% of the width but at most 8 points: 6 for a box 100 wide, 8
      // for one 200 wide.
      const double inset = std::min(b.w * 0.06, 8.0);
      cairo_move_to(cr, b.x + inset, b.y);
      cairo_line_to(cr, b.x + inset, b.y + b.h);
      cairo_move_to(cr, b.x + b.w - inset, b.y);
      cairo_line_to(cr, b.x + b.w - inset, b.y + b.h);
      break;
    }
    case Shape::kProcess:
      cairo_rectangle(cr, b.x, b.y, b.w, b.h);
      break;
  }
  cairo_stroke(cr);
}

void ArrowLine(cairo_t* cr, const Arrow& a, double head) {
  if (a.points.size() < 2) return;
  cairo_move_to(cr, a.points[0].x, a.points[0].y);
  for (std::size_t i = 1; i < a.points.size(); ++i) cairo_line_to(cr, a.points[i].x, a.points[i].y);
  cairo_stroke(cr);
  const Point tip = a.points.back();
  const Point from = a.points[a.points.size() - 2];
  const double len = std::hypot(tip.x - from.x, tip.y - from.y);
  // If the last two points coincide, the arrow has no direction; it keeps its line and gets no
  // head, which also avoids dividing by zero.
  if (len <= 0) return;
  const double ux = (tip.x - from.x) / len, uy = (tip.y - from.y) / len;
  cairo_move_to(cr, tip.x, tip.y);
  // The head's base lies `head` behind the tip and reaches 0.45 of that to either side. For an
  // arrow pointing down with head 6.6, the corners are 6.6 above the tip and 2.97 to its left and
  // right.
  cairo_line_to(cr, tip.x - head * ux - head * 0.45 * uy, tip.y - head * uy + head * 0.45 * ux);
  cairo_line_to(cr, tip.x - head * ux + head * 0.45 * uy, tip.y - head * uy - head * 0.45 * ux);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void NameLine(cairo_t* cr, const std::string& program_name, bool ruby) {
  const double size = 12;
  const double baseline = kMargin + 30;
  Label(cr, "プログラム　" + program_name, kMargin, baseline, size, false);
  // "　年　　組　　番　名前" with room to write in.
  double x = kA4WidthPt / 2 - 25;
  cairo_set_line_width(cr, kLineWidth);
  for (const auto& [word, room] : {std::pair{"年", 24.0}, {"組", 24.0}, {"番", 24.0}, {"名前", 100.0}}) {
    // The name is written after its word, so the rule follows it; for the other words the rule
    // comes first. Comparing as std::string matters, since `word` is a char pointer.
    if (std::string(word) == "名前") {
      Label(cr, word, x, baseline, size, ruby);
      x += TextWidth(cr, word) + 4;
      cairo_move_to(cr, x, baseline + 3);
      cairo_line_to(cr, x + room, baseline + 3);
      cairo_stroke(cr);
    } else {
      cairo_move_to(cr, x, baseline + 3);
      cairo_line_to(cr, x + room, baseline + 3);
      cairo_stroke(cr);
      Label(cr, word, x + room + 2, baseline, size, ruby);
      x += room + 2 + TextWidth(cr, word) + 10;
    }
  }
  cairo_move_to(cr, kMargin, kMargin + kHeaderHeight - 20);
  cairo_line_to(cr, kA4WidthPt - kMargin, kMargin + kHeaderHeight - 20);
  cairo_stroke(cr);
}

}  // namespace

void DrawPrintedSheetPage(cairo_t* cr, cairo_font_face_t* font, const platform::printer::PaperSheet& sheet) {
  namespace pr = platform::printer;
  // The printed part: from the printer's margins to the last column and line with ink.
  int columns = 1, units = 1;
  for (const pr::PaperLine& line : sheet.lines) {
    for (const pr::PaperChar& c : line.chars) {
      // Blanks, the full-width one included, leave no ink, so they must not widen the area and
      // shrink the sheet. Both extents start at 1, so a sheet with nothing on it still gives a
      // width and height to divide by.
      if (c.code == U' ' || c.code == U'\u3000') continue;
      columns = std::max(columns, c.column + c.width);
      units = std::max(units, line.y + pr::kDefaultPitch);
    }
  }
  const double left = pr::kLeftMarginInch * pr::kPointsPerInch;
  const double top = pr::kTopMarginInch * pr::kPointsPerInch;
  const double width = columns * pr::kColumnInch * pr::kPointsPerInch;
  const double height = units * pr::kPitchUnitInch * pr::kPointsPerInch;
  // A sheet of many lines is taller than the page is wide: then its height sets the scale, centred.
  const double scale = std::min((kA4WidthPt - 2 * kMargin) / width, (kA4HeightPt - 2 * kMargin) / height);
  cairo_save(cr);
  cairo_translate(cr, (kA4WidthPt - width * scale) / 2, kMargin);
  cairo_scale(cr, scale, scale);
  // Cairo applies the last transformation to the drawing first: the printer's margins are shifted
  // away, the rest is scaled, and the result is moved to its place on the page. In another order
  // the offsets would be scaled wrongly.
  cairo_translate(cr, -left, -top);
  pr::DrawPaperSheet(cr, font, sheet);
  cairo_restore(cr);
}

ChartArea FlowchartArea(bool ruby, cairo_t* cr, cairo_font_face_t* font) {
  ChartArea a;
  // Keeps the bare context and font pointers, so the area may be used for measuring only while
  // both are alive. It sets the font itself and restores the state after, so measuring does not
  // disturb the drawing.
  a.text_width = [cr, font](const std::string& utf8, double size) {
    cairo_save(cr);
    cairo_set_font_face(cr, font);
    cairo_set_font_size(cr, size);
    const double w = TextWidth(cr, utf8);
    cairo_restore(cr);
    return w;
  };
  a.left = kMargin;
  a.top = kMargin + kHeaderHeight;
  a.width = kA4WidthPt - 2 * kMargin;
  // The top is 42 + 70 = 112, which leaves about 688 of A4's 842 points above the bottom margin.
  a.height = kA4HeightPt - a.top - kMargin;
  a.font = 12;
  a.ruby = ruby;
  return a;
}

void DrawFlowchartPage(cairo_t* cr, cairo_font_face_t* font, const std::string& program_name, const Flowchart& chart,
                       const WorksheetOptions& options) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // The label helpers set only a size, so the face must be chosen before the name line is drawn.
  cairo_set_font_face(cr, font);
  NameLine(cr, program_name, options.ruby);
  // The size comes from the finished chart and not from the area, so the text matches what the
  // layout settled on.
  const double size = chart.font;
  // What no path reaches is drawn grey, with its note beside it.
  const auto ink = [cr](bool black) { black ? cairo_set_source_rgb(cr, 0, 0, 0) : cairo_set_source_rgb(cr, 0.6, 0.6, 0.6); };
  cairo_set_line_width(cr, kLineWidth);
  for (const Box& b : chart.boxes) {
    ink(b.reached);
    Outline(cr, b);
    // Terminals get no readings, so their text is also centred without the shift that makes room
    // for them.
    CentredLabel(cr, b.label, b.x + b.w / 2, b.y + b.h / 2, size, options.ruby && b.shape != Shape::kTerminal);
  }
  for (const Arrow& a : chart.arrows) {
    ink(a.reached);
    ArrowLine(cr, a, size * 0.55);
  }
  for (const ChartText& t : chart.texts) {
    // Each text brings its own size and ruby flag from the layout; the page's options are not
    // asked again here.
    ink(!t.grey);
    Label(cr, t.text, t.at.x, t.at.y, t.size, t.ruby);
  }
  cairo_restore(cr);
}

}  // namespace sheet
