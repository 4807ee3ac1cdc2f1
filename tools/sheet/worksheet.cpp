/*
 * Draws the flowchart page with cairo, in points with y growing downwards. FlowchartArea sets the
 * space that the layout may fill, and DrawFlowchartPage then draws the finished chart at its own
 * coordinates below the name line. The text size is not handed over but worked back from the
 * height of a box, so layout and drawing must agree on ruby. The helpers share the cairo context:
 * measuring uses the font size set last, and each stroke or fill uses up the current path.
 */
#include "tools/sheet/worksheet.h"

#include <cmath>

#include "common/sjis.h"
#include "platform/printer/pdf_document.h"
#include "tools/sheet/ruby.h"

namespace sheet {

namespace {

using platform::printer::kA4HeightPt;
using platform::printer::kA4WidthPt;

constexpr double kMargin = 42;      // points, about 15 mm
// Puts the chart's top at 42 + 70 = 112; the name line's baseline is at 72 and the rule below it
// at 92.
constexpr double kHeaderHeight = 70;
constexpr double kLineWidth = 0.8;

// Gives the advance, not the inked width, so blanks count and the next text can start right
// behind. The font size must be set before the call.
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
    // The last round left the half size behind, and the word's place has to be measured at full
    // size.
    cairo_set_font_size(cr, size);
    // The word's ends come from the widths of the text before them. The offsets lie between
    // characters, so the cut strings remain valid UTF-8.
    const double from = x + TextWidth(cr, utf8.substr(0, w.begin));
    const double to = x + TextWidth(cr, utf8.substr(0, w.end));
    cairo_set_font_size(cr, size * 0.5);
    const double rw = TextWidth(cr, w.reading);
    // Centres the reading over its word. For a word from 100 to 124 and a reading 30 wide it
    // starts at 112 - 15 = 97, so a long reading juts out evenly on both sides.
    cairo_move_to(cr, (from + to) / 2 - rw / 2, baseline - size * 0.95);
    cairo_show_text(cr, w.reading.c_str());
  }
  // Callers such as NameLine measure the same text next and rely on the full size.
  cairo_set_font_size(cr, size);
}

// Centres the text on (cx, cy). At size 10 the baseline is 3.5 below cy, or 6.5 with ruby.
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
      // Without a new sub-path, cairo would draw a line from any current point to the start of the
      // arc.
      cairo_new_sub_path(cr);
      // With y downwards this arc runs from the top over the right side to the bottom, and the
      // next one from the bottom over the left side to the top. cairo_arc adds the lower edge
      // between them, and closing the path adds the upper one.
      cairo_arc(cr, b.x + b.w - r, b.y + r, r, -M_PI / 2, M_PI / 2);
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
      // The side bars stand 6 % of the width inside, at most 8 points: 6 for a box 100 wide, 8 for
      // one 200 wide.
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
  // The last two points coincide, so there is no direction for the head and the division below
  // would be by zero.
  if (len <= 0) return;
  // (ux, uy) is the unit vector of the last segment, and the base corners lie `head` behind the
  // tip and 0.45 of it to either side. Pointing down at (100,200) with head 10, they are
  // (95.5,190) and (104.5,190).
  const double ux = (tip.x - from.x) / len, uy = (tip.y - from.y) / len;
  cairo_move_to(cr, tip.x, tip.y);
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
  // The pairs give each word and the length of its blank. The first three words follow their
  // blank, while 名前 stands before its own.
  for (const auto& [word, room] : {std::pair{"年", 24.0}, {"組", 24.0}, {"番", 24.0}, {"名前", 100.0}}) {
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

ChartArea FlowchartArea(bool ruby) {
  ChartArea a;
  a.left = kMargin;
  a.top = kMargin + kHeaderHeight;
  a.width = kA4WidthPt - 2 * kMargin;
  // `top` already holds the upper margin and the header, so taking off one more margin leaves the
  // lower one free.
  a.height = kA4HeightPt - a.top - kMargin;
  a.font = 12;
  a.ruby = ruby;
  return a;
}

void DrawFlowchartPage(cairo_t* cr, cairo_font_face_t* font, const std::string& program_name, const Flowchart& chart,
                       const WorksheetOptions& options) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_font_face(cr, font);
  NameLine(cr, program_name, options.ruby);
  // The chart's own text size: the height of a process box is 1.9 of it (plus ruby).
  double size = 10;
  // The first box that is not a decision gives the size for the whole chart: 19 high without ruby
  // or 25 with it both mean size 10. Decisions are passed over because this ratio is not meant for
  // them.
  for (const Box& b : chart.boxes)
    if (b.shape == Shape::kProcess || b.shape == Shape::kPredefined || b.shape == Shape::kTerminal) {
      size = b.h / (1.9 + (options.ruby ? 0.6 : 0));
      break;
    }
  cairo_set_line_width(cr, kLineWidth);
  for (const Box& b : chart.boxes) {
    Outline(cr, b);
    // The terminals' labels are plain hiragana and go without readings, so they are centred as a
    // single line.
    CentredLabel(cr, b.label, b.x + b.w / 2, b.y + b.h / 2, size, options.ruby && b.shape != Shape::kTerminal);
    if (b.step) {  // the step number outside the upper left edge, as in the listing
      cairo_set_font_size(cr, size * 0.75);
      const std::string number = std::to_string(b.step);
      // A quarter of the width and height is the middle of a diamond's upper left side; its
      // rectangle's corner would be far from the line. The number ends 3 points left of that
      // place, however many digits it has.
      const double at = b.shape == Shape::kDecision ? 0.25 : 0;
      cairo_move_to(cr, b.x + b.w * at - TextWidth(cr, number) - 3, b.y + b.h * at + size * 0.2);
      cairo_show_text(cr, number.c_str());
    }
  }
  for (const Arrow& a : chart.arrows) {
    ArrowLine(cr, a, size * 0.55);
    if (!a.label.empty()) Label(cr, a.label, a.label_at.x, a.label_at.y, size * 0.8, options.ruby);
  }
  // Gives the caller back its colour, font and line width, so the next page starts unaffected.
  cairo_restore(cr);
}

}  // namespace sheet
