#pragma once
// The worksheet of a saved program: the printed sheet as the Kanji printer
// would print it, then a page with the program's flowchart under a line for
// the pupil's name and class.
#include <cairo.h>

#include <string>

#include "common/step_text.h"
#include "platform/printer/printer_paper.h"
#include "tools/sheet/flowchart.h"

namespace sheet {

struct WorksheetOptions {
  bool ruby = false;  // hiragana readings over the kanji of the labels
};

// The flowchart's area on an A4 page below the name line; its text is
// measured in the page's font.
ChartArea FlowchartArea(bool ruby, cairo_t* cr, cairo_font_face_t* font);

// The printed sheet on the current page, scaled so that what the printer
// printed fills the page between its margins (its width, or its height when
// the sheet is the taller), centred.
void DrawPrintedSheetPage(cairo_t* cr, cairo_font_face_t* font, const platform::printer::PaperSheet& sheet);

// Draws the flowchart page of a program (name in UTF-8) on the current page.
void DrawFlowchartPage(cairo_t* cr, cairo_font_face_t* font, const std::string& program_name, const Flowchart& chart,
                       const WorksheetOptions& options);

}  // namespace sheet
