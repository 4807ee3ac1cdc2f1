/*
 * Shared screen and keyboard routines: they arm or disarm ranges of key traps, paint coloured
 * cells behind text, ask for a yes or no and write the function label row. Painting works in dots
 * and printing in 1-based text cells of 8 by 16 dots, so the paint routines convert between them.
 * Nothing is kept here between calls apart from constant strings.
 */
#include "trainer/shell/screen_helpers.h"

#include <string>

#include "platform/text/sjis.h"

void KeyTrapsOff(platform::Machine& m, int first, int last) {
  for (int n = first; n <= last; ++n) m.ArmTrap(n, false);
}

void KeyTrapsOn(platform::Machine& m, int first, int last) {
  for (int n = first; n <= last; ++n) m.ArmTrap(n, true);
}

// Row 25 of unit 0 is dots 0 to 32 by 384 to 400.
void PaintKeyCell(platform::Machine& m, int unit, int row, int colour) {
  m.FillBox(32 * unit, 16 * row - 16, 32 * unit + 32, 16 * row, colour);
}

// No 16 is subtracted here, so row 24 gives dots 384 to 400, which is text row 25.
void PaintBar24(platform::Machine& m, int unit, int row, int colour) {
  m.FillBox(32 * unit, 16 * row, 32 * unit + 192, 16 * row + 16, colour);
}

void PaintBar16(platform::Machine& m, int unit, int row, int colour) {
  m.FillBox(32 * unit, 16 * row, 32 * unit + 128, 16 * row + 16, colour);
}

const std::string& YesNoAnswers() {
  static const std::string kAnswers = sjis::Sjis(u8"      Yes-->[ ﾘﾀｰﾝ ]  No--> [ ESC ]     ");
  return kAnswers;
}

int AskYesNo(platform::Machine& m) {
  // Keys typed before the question was shown do not answer it.
  for (int i = 0; i < 21; ++i) {
    if (m.Inkey().empty()) break;
  }
  for (;;) {
    const std::string key = m.WaitKey();
    if (key.empty()) continue;
    // Without the cast, 208 and 221 would be negative where char is signed and the kana keys would
    // match no case.
    switch (static_cast<unsigned char>(key[0])) {
      case 121:  // y
      case 89:   // Y
      case 25:   // CTRL+Y
      case 221:  // ﾝ, the kana on the Y key
      case 13:   // RETURN
        return 1;
      case 110:  // n
      case 78:   // N
      case 14:   // CTRL+N
      case 208:  // ﾐ, the kana on the N key
      case 27:   // ESC
        return 0;
      default:
        break;
    }
  }
}

// Page 10 writes labels 11 to 15 on the left and 16 to 20 from column 45.
void WriteLabelRow(Trainer& t, platform::Machine& m, int page, int colour) {
  static const std::string kGap(4, ' ');
  auto group = [&](int first) {
    std::string text;
    for (int n = first; n < first + 5; ++n) {
      if (n > first) text += kGap;
      text += t.FunctionLabel[static_cast<std::size_t>(n)];
    }
    return text;
  };
  m.PrintAt(25, 1, colour, group(page + 1));
  m.PrintAt(25, 45, colour, group(page + 6));
}
