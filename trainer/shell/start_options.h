#pragma once
// What start-up takes from the environment and the command line.
#include <string>
#include <string_view>

#include "trainer/shell/trainer.h"

// DataDir from the values of "rkdata" and "RKDATA": the first that is not
// empty, with "\" appended unless it already ends with one; "" for neither.
std::string DataDirFrom(std::string_view rkdata, std::string_view RKDATA);

// Applies -A and -K of a command line (already upper-cased) to the trainer.
// Returns true, and changes nothing, when it holds "?" (the option help).
bool ApplyOptions(Trainer& t, std::string_view command_line);
