#pragma once
// The spreadsheets: UTF-8 with a byte-order mark, so that a spreadsheet
// program on a school PC opens the Japanese right.
#include <string>

#include "tools/report/class_report.h"

namespace report {

// One row per pupil and day.
std::string DaysCsv(const ClassReport& r);
// One row per record.
std::string RecordsCsv(const ClassReport& r);
// report.csv -> report-commands.csv (and .csv whatever the first was named)
std::string RecordsCsvPath(const std::string& days_csv_path);

}  // namespace report
