// The start and end title screens and the option help.
#include "trainer/shell/titles.h"

#include <array>

#include "platform/text/sjis.h"

namespace {

// A 53-column line from here ends in column 67, which centres it on the 80-column row to within
// one column.
constexpr int kTitleColumn = 15;

// Pitch and length both double at each step, 6.3 ticks in all.
void RisingTones(platform::Machine& m) {
  static constexpr std::array<std::pair<double, double>, 6> kTones{
      {{500, 0.1}, {1000, 0.2}, {2000, 0.4}, {4000, 0.8}, {8000, 1.6}, {16000, 3.2}}};
  for (const auto& [hz, ticks] : kTones) m.Tone(hz, ticks);
}

// The blue field with its white centre, inside the cyan frame.
void TitleField(platform::Machine& m) {
  // Later shapes cover earlier ones: the blue field hides most of this outline's top and bottom
  // edges, and the inner blue outline comes last to show on the white.
  m.Box(97, 148, 543, 252, 3);
  m.FillBox(100, 140, 540, 260, 1);
  m.FillBox(150, 170, 490, 230, 7);
  m.Box(153, 172, 487, 228, 1);
}

}  // namespace

const std::string& TitleBanner() {
  static const std::string k = sjis::Sjis(u8"★  [ Mr.Rikoro ] Teaching Material of Rikorotion  ★");
  return k;
}

const std::string& StartVersionLine() {
  static const std::string k = sjis::Sjis(u8"            リ コ ロ 君　　Version 3.5H           ");
  return k;
}

const std::string& EndVersionLine() {
  static const std::string k = sjis::Sjis(u8"             リ コ ロ 君   Version 3.5H           ");
  return k;
}

const std::string& TitleClosingLine() {
  static const std::string k = sjis::Sjis(u8"★        シーケンス制御を たのしく 学ぼう         ★");
  return k;
}

void ShowStartTitle(Trainer&, platform::Machine& m) {
  m.TextWindow(1, 25);
  m.ClearScreen();
  for (int i = 1; i <= 75; ++i) {
    // Grows three dots sideways for each dot up and down. The last pass, i = 75, is 95 to 545 by
    // 125 to 275, the same rectangle as the outline drawn below.
    m.FillBox(320 - 3 * i, 200 - i, 320 + 3 * i, 200 + i, 3);
    m.Tone(100.0 * i, 0.1);
  }
  TitleField(m);
  // Row 13 is dots 192 to 208, inside the white centre, hence black text. Rows 10 and 16 lie on
  // the blue and are white.
  m.PrintAt(13, kTitleColumn, 0, StartVersionLine());
  m.PrintAt(10, kTitleColumn, 7, TitleBanner());
  m.PrintAt(16, kTitleColumn, 7, TitleClosingLine());
  m.Box(95, 125, 545, 275, 6);
  RisingTones(m);
  // Drawn over the same dots in black, so the yellow outline lasts as long as the tones.
  m.Box(95, 125, 545, 275, 0);
  m.WaitSeconds(3);
}

void ShowEndTitle(Trainer&, platform::Machine& m) {
  static const std::string kBlankLine(53, ' ');
  m.TextWindow(1, 25);
  m.ClearScreen();
  m.FillBox(95, 125, 545, 275, 3);
  TitleField(m);
  m.PrintAt(10, kTitleColumn, 7, TitleBanner());
  m.PrintAt(12, kTitleColumn, 0, kBlankLine);
  m.PrintAt(14, kTitleColumn, 0, kBlankLine);
  m.PrintAt(13, kTitleColumn, 0, EndVersionLine());
  m.PrintAt(16, kTitleColumn, 7, TitleClosingLine());
  m.WaitSeconds(2);
  // The letters go first, so the closing picture carries no title text.
  m.ClearText();
  // The picture closes from the edges to the centre.
  for (int i = 75; i >= 1; --i) {
    // Four black strips clear all round the next smaller box. They run up to and including its
    // edges, so the cyan box has to be drawn after them. The first pass, i = 75, already covers
    // the blue and white field with cyan.
    m.FillBox(95, 125, 545, 200 - i, 0);
    m.FillBox(95, 200 + i, 545, 275, 0);
    m.FillBox(95, 125, 320 - 3 * i, 275, 0);
    m.FillBox(320 + 3 * i, 125, 545, 275, 0);
    m.FillBox(320 - 3 * i, 200 - i, 320 + 3 * i, 200 + i, 3);
    m.Tone(100.0 * i, 0.1);
  }
  RisingTones(m);
  // Removes the last small box, 317 to 323 by 199 to 201.
  m.ClearScreen();
}

void ShowOptionHelp(Trainer&, platform::Machine& m) {
  static const std::array<std::string, 11> kLines{
      sjis::Sjis(u8"★リコロ君設定法簡易説明★"),
      "",
      sjis::Sjis(u8"RIKORO  [-A] [-K 数字 数字 ....] [?]"),
      "",
      sjis::Sjis(u8"       -A    入力装置として　A/Dｺﾝﾊﾞｰﾀ（ﾊﾟﾋﾟｰ製販AD232）を使用する"),
      sjis::Sjis(u8"       -K    無能化する（使用しない）ファンクションを数字で指定する"),
      sjis::Sjis(u8"              例：RIKORO -K 3 5 8 10  （3,5,8,10 のﾌｧﾝｸｼｮﾝが無能化）"),
      sjis::Sjis(u8"       ?    この説明が表示されます。（ﾘｺﾛ君は起動しません）"),
      "",
      sjis::Sjis(u8"       詳しくは、マニュアル（RIKORO.DOC）をご覧下さい。"),
      "",
  };
  m.TextWindow(1, 25);
  m.ClearScreen();
  m.Color(7);
  for (const std::string& line : kLines) m.PrintLine(line);
  // On DOS the text stayed on the screen after the end; here it stays until a
  // key. A key that cut the title short is not that key.
  m.FlushKeys();
  // Zero seconds means waiting for that key, not going straight on.
  m.WaitSeconds(0);
  m.EndProgram(0);
}
