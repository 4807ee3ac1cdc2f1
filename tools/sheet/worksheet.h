#pragma once
// The worksheet of a saved program: the printed sheet as the Kanji printer
// would print it, then a page with the program's flowchart under a line for
// the pupil's name and class.
#include <cairo.h>

#include <string>

#include "common/step_text.h"
#include "tools/sheet/flowchart.h"

namespace sheet {

struct WorksheetOptions {
  bool ruby = false;  // hiragana readings over the kanji of the labels
};

// The flowchart's area on an A4 page below the name line.
ChartArea FlowchartArea(bool ruby);

// Draws the flowchart page of a program (name in UTF-8) on the current page.
void DrawFlowchartPage(cairo_t* cr, cairo_font_face_t* font, const std::string& program_name, const Flowchart& chart,
                       const WorksheetOptions& options);

}  // namespace sheet
