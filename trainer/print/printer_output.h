#pragma once
// The printer's byte stream: single-byte mode with Kanji-mode escapes, as a
// Japanese dot-matrix printer takes it. Every byte goes through m.PrinterByte.
#include <string_view>

#include "platform/machine/machine.h"

inline constexpr char kEsc = 0x1B;

// Single-byte characters as they are; each double-byte character as
// ESC "K", its JIS code (high byte first), ESC "H". Nothing is added.
void PrintText(platform::Machine& m, std::string_view sjis_text);
// A whole line in Kanji mode: ESC "K", double-byte characters as JIS codes,
// single-byte ones as 00h and the byte, then ESC "H" CR LF.
void PrintKanjiLine(platform::Machine& m, std::string_view sjis_text);
// ESC "T" and n as two decimal digits.
void PrinterLinePitch(platform::Machine& m, int n);
