#pragma once
// Numbers as the old BASIC printed single-precision values: a blank (or
// "-") in the sign position, up to 7 significant digits, no leading zero
// between -1 and 1, exponent form from 1E+07 on, one trailing blank.
//   5 -> " 5 ", -5 -> "-5 ", 0.5 -> " .5 ", 12345678 -> " 1.234568E+07 "
#include <string>

std::string NumberText(double value);
