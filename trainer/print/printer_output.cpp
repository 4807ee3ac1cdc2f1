#include "trainer/print/printer_output.h"

#include <cstdint>
#include <string>

#include "common/sjis.h"

namespace {

void SendByte(platform::Machine& m, char byte) { m.PrinterByte(static_cast<std::uint8_t>(byte)); }

void SendJis(platform::Machine& m, std::string_view text, std::size_t i) {
  const auto code = static_cast<std::uint16_t>(static_cast<std::uint8_t>(text[i]) << 8 |
                                               static_cast<std::uint8_t>(text[i + 1]));
  const std::uint16_t jis = sjis::ToJis(code);
  m.PrinterByte(static_cast<std::uint8_t>(jis >> 8));
  m.PrinterByte(static_cast<std::uint8_t>(jis & 0xFF));
}

bool IsDoubleAt(std::string_view text, std::size_t i) { return sjis::CharLength(text, i) == 2; }

}  // namespace

void PrintText(platform::Machine& m, std::string_view sjis_text) {
  for (std::size_t i = 0; i < sjis_text.size();) {
    if (IsDoubleAt(sjis_text, i)) {
      SendByte(m, kEsc);
      SendByte(m, 'K');
      SendJis(m, sjis_text, i);
      SendByte(m, kEsc);
      SendByte(m, 'H');
      i += 2;
    } else {
      SendByte(m, sjis_text[i]);
      i += 1;
    }
  }
}

void PrintKanjiLine(platform::Machine& m, std::string_view sjis_text) {
  SendByte(m, kEsc);
  SendByte(m, 'K');
  for (std::size_t i = 0; i < sjis_text.size();) {
    if (IsDoubleAt(sjis_text, i)) {
      SendJis(m, sjis_text, i);
      i += 2;
    } else {
      SendByte(m, '\0');
      SendByte(m, sjis_text[i]);
      i += 1;
    }
  }
  SendByte(m, kEsc);
  SendByte(m, 'H');
  SendByte(m, '\r');
  SendByte(m, '\n');
}

void PrinterLinePitch(platform::Machine& m, int n) {
  std::string bytes{kEsc, 'T'};
  bytes += static_cast<char>('0' + n / 10 % 10);
  bytes += static_cast<char>('0' + n % 10);
  PrintText(m, bytes);
}
