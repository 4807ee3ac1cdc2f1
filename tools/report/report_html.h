#pragma once
// The teacher's page: one self-contained HTML file, printable on A4.
#include <string>

#include "tools/report/class_report.h"

namespace report {

std::string ReportHtml(const ClassReport& r, const std::string& data_dir);

}  // namespace report
