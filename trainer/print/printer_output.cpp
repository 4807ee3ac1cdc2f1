/*
 * Turns Shift JIS text into the printer's bytes. PrintText enters and leaves kanji mode around
 * each double-byte character, while PrintKanjiLine stays in it for the whole line.
 */
#include "trainer/print/printer_output.h"

#include <cstdint>
#include <string>

#include "platform/text/sjis.h"

namespace {

void SendByte(platform::Machine& m, char byte) { m.PrinterByte(static_cast<std::uint8_t>(byte)); }

void SendJis(platform::Machine& m, sjis::Char c) {
  const std::uint16_t jis = sjis::ToJis(c.Code());
  m.PrinterByte(static_cast<std::uint8_t>(jis >> 8));
  m.PrinterByte(static_cast<std::uint8_t>(jis & 0xFF));
}

}  // namespace

void PrintText(platform::Machine& m, std::string_view sjis_text) {
  for (const sjis::Char c : sjis::Chars(sjis_text)) {
    if (c.IsDouble()) {
      SendByte(m, kEsc);
      SendByte(m, 'K');
      SendJis(m, c);
      SendByte(m, kEsc);
      SendByte(m, 'H');
    } else {
      SendByte(m, c.bytes[0]);
    }
  }
}

void PrintKanjiLine(platform::Machine& m, std::string_view sjis_text) {
  SendByte(m, kEsc);
  SendByte(m, 'K');
  for (const sjis::Char c : sjis::Chars(sjis_text)) {
    if (c.IsDouble()) {
      SendJis(m, c);
    } else {
      // Kanji mode takes its characters as byte pairs, so a half-width one gets a zero in front: 1
      // goes out as 00 31.
      SendByte(m, '\0');
      SendByte(m, c.bytes[0]);
    }
  }
  SendByte(m, kEsc);
  SendByte(m, 'H');
  SendByte(m, '\r');
  SendByte(m, '\n');
}

void PrinterLinePitch(platform::Machine& m, int n) {
  std::string bytes{kEsc, 'T'};
  // The command carries exactly two digits, 7 as 07, so n must lie between 0 and 99.
  bytes += static_cast<char>('0' + n / 10 % 10);
  bytes += static_cast<char>('0' + n % 10);
  PrintText(m, bytes);
}
