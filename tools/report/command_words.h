#pragma once
// A log's command as a teacher reads it: the log keeps the trainer's own
// labels (ﾘｺﾛ君ｽﾀｰﾄ, ＠ｼﾐｭﾚ3), the page says 起動, シミュレータ 交差点【初級】.
#include <string>

#include "tools/report/class_report.h"

namespace report {

// "" for a record of no command (the listing shown again).
std::string CommandWords(const CommandRow& row);

}  // namespace report
