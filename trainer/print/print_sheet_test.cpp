// The printed sheet compared byte for byte with streams written out by hand
// from the printer's rules (JIS codes looked up once, not computed here).
#include "trainer/print/print_sheet.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/text/sjis.h"
#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"
#include "trainer/print/printer_output.h"

namespace {

using Bytes = std::string;

Bytes B(std::initializer_list<int> bytes) {
  Bytes s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}
// A double-byte character in single-byte mode: ESC K, its JIS code, ESC H.
Bytes K(int jis) { return B({0x1B, 'K', jis >> 8, jis & 0xFF, 0x1B, 'H'}); }
Bytes Piece(int left, int middle, int right) {
  Bytes s = K(left);
  for (int i = 0; i < 14; ++i) s += K(middle);
  return s + K(right);
}

const Bytes kCrLf = "\r\n";
const Bytes kTop = Piece(0x2C33, 0x2C25, 0x2C37);        // 86B1h 86A3h 86B5h
const Bytes kSide = Piece(0x2C27, 0x2121, 0x2C27);       // 86A5h 8140h 86A5h
const Bytes kSeparator = Piece(0x2C44, 0x2C24, 0x2C4C);  // 86C2h 86A2h 86CAh
const Bytes kBottom = Piece(0x2C3B, 0x2C25, 0x2C3F);     // 86B9h 86A3h 86BDh
// 印 3075h, 刷 3A7Eh, 日 467Ch, 時 3B7Eh, 間 3456h, full-width blank 2121h, ： 2127h.
const Bytes kDateLabel = " " + K(0x3075) + K(0x3A7E) + K(0x467C) + K(0x3B7E) + K(0x2121) + K(0x2127);
const Bytes kTimeLabel = " " + K(0x3075) + K(0x3A7E) + K(0x3B7E) + K(0x3456) + K(0x2121) + K(0x2127);
const Bytes kNameLabel = " " + K(0x3075) + K(0x3A7E) + B({0xCC, 0xA7, 0xB2, 0xD9}) + " " + K(0x2127);

// The sheet for a program on 15 March 2026 at 10:00:00; kanji_lines[i] is
// what step i+1 sends after ESC K and before ESC H CR LF.
Bytes ExpectedSheet(const Bytes& name, const std::array<Bytes, 20>& kanji_lines) {
  Bytes s = B({0x1B, 'T', '1', '6', 0x1B, '>'});
  s += kTop + kCrLf;
  s += kSide + "\r" + kDateLabel + "2026-03-15" + kCrLf;
  s += kSeparator + kCrLf;
  s += kSide + "\r" + kTimeLabel + "10:00:00" + kCrLf;
  s += kSeparator + kCrLf;
  s += kSide + "\r" + kNameLabel + name + kCrLf;
  s += kSeparator + kCrLf;
  const char* labels[20] = {" 1 :", " 2 :", " 3 :", " 4 :", " 5 :", " 6 :", " 7 :", " 8 :", " 9 :", " 10:",
                            " 11:", " 12:", " 13:", " 14:", " 15:", " 16:", " 17:", " 18:", " 19:", " 20:"};
  for (int i = 0; i < 20; ++i) {
    s += kSide + "\r" + labels[i] + B({0x1B, 'K'}) + kanji_lines[i] + B({0x1B, 'H', '\r', '\n'});
  }
  s += kSide + kCrLf;
  s += kBottom + kCrLf;
  return s;
}

std::unique_ptr<platform::Machine> Machine() {
  platform::testing::HeadlessOptions options;
  options.cwd = platform::testing::MakeTempDir();
  return platform::testing::MakeHeadlessMachine(options);
}

TEST(PrintSheet, EmptyProgramWithoutNameGivesTwentyEmptyKanjiLines) {
  auto m = Machine();
  const Trainer t;
  SendSheet(t, *m);
  EXPECT_EQ(m->Core().printed, ExpectedSheet("", {}));
}

TEST(PrintSheet, StepTextsGoInKanjiModeWithHalfWidthCharactersAsZeroPairs) {
  auto m = Machine();
  Trainer t;
  t.ProgramName = sjis::Sjis(u8"ｱｲ1");
  t.Steps[1] = sjis::Sjis(u8"出力  1　ON");
  t.Steps[12] = sjis::Sjis(u8"ｶｳﾝﾀ");
  SendSheet(t, *m);
  std::array<Bytes, 20> lines{};
  // 出 3D50h, 力 4E4Fh.
  lines[0] = B({0x3D, 0x50, 0x4E, 0x4F, 0x00, ' ', 0x00, ' ', 0x00, '1', 0x21, 0x21, 0x00, 'O', 0x00, 'N'});
  lines[11] = B({0x00, 0xB6, 0x00, 0xB3, 0x00, 0xDD, 0x00, 0xC0});
  EXPECT_EQ(m->Core().printed, ExpectedSheet(B({0xB1, 0xB2, '1'}), lines));
}

TEST(PrinterOutput, PrimitivesSendTheirExactBytes) {
  struct Case {
    std::function<void(platform::Machine&)> send;
    Bytes expected;
  };
  const Case cases[] = {
      {[](platform::Machine& m) { PrintKanjiLine(m, ""); }, B({0x1B, 'K', 0x1B, 'H', '\r', '\n'})},
      {[](platform::Machine& m) { PrinterLinePitch(m, 7); }, B({0x1B, 'T', '0', '7'})},
      {[](platform::Machine& m) { PrinterLinePitch(m, 16); }, B({0x1B, 'T', '1', '6'})},
      // ア 2522h between half-width bytes; nothing added at the end.
      {[](platform::Machine& m) { PrintText(m, sjis::Sjis(u8"aア\x1B")); }, "a" + K(0x2522) + B({0x1B})},
  };
  for (const Case& c : cases) {
    auto m = Machine();
    c.send(*m);
    EXPECT_EQ(m->Core().printed, c.expected);
  }
}

}  // namespace
