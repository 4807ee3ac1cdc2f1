/*
 * Runs PrintCommand with scripted keys on a headless machine that collects the printer's bytes.
 * The tests cover its ways out: a return after printing, a return on ESC with nothing sent, and a
 * Restart when the job cannot be delivered. Start gives each run a new machine and directory, and
 * RIKORO_PRINTER in its environment names the printer's target.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "platform/text/sjis.h"
#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"
#include "trainer/print/print_command.h"

namespace {

struct Printing {
  std::unique_ptr<platform::Machine> m;
  Trainer t;
};

Printing Start(const std::string& keys, const std::map<std::string, std::string>& env = {}) {
  platform::testing::HeadlessOptions options;
  options.cwd = platform::testing::MakeTempDir();
  options.keys = keys;
  options.env = env;
  Printing p{platform::testing::MakeHeadlessMachine(options), {}};
  p.t.Steps[1] = sjis::Sjis(u8"出力  1　ON");
  return p;
}

std::string Row23(platform::Machine& m, int col, int len) { return sjis::Utf8(m.TextAt(23, col, len)); }

TEST(PrintCommand, ReturnPrintsTheSheetAndSaysSo) {
  auto p = Start("RET\n");
  PrintCommand(p.t, *p.m);
  EXPECT_EQ(p.t.LastCommand, sjis::Sjis(u8"＠印刷"));
  EXPECT_FALSE(p.m->Core().printed.empty());
  // The 35 columns of the prompt are blanked first, then the message goes to column 32: 7 blanks,
  // 16 columns of text and 12 blanks.
  EXPECT_EQ(Row23(*p.m, 25, 35), std::string(7, ' ') + "印刷を開始します" + std::string(12, ' '));
}

TEST(PrintCommand, EscapeAtThePromptPrintsNothing) {
  auto p = Start("ESC\n");
  PrintCommand(p.t, *p.m);
  EXPECT_TRUE(p.m->Core().printed.empty());
  EXPECT_NE(std::find_if(p.m->Core().trace.begin(), p.m->Core().trace.end(),
                         [](const std::string& l) { return l.find("tone 500") != std::string::npos; }),
            p.m->Core().trace.end());
}

TEST(PrintCommand, OtherKeysRewriteThePromptAndKeepWaiting) {
  // STOP's handler stands for anything that writes over the prompt while it waits.
  auto p = Start("WAIT 1\nSTOP\nWAIT 1\nTEXT x\nWAIT 1\nESC\n");
  // The 34 marks cover the whole prompt. It is drawn again only after a key that is neither ESC
  // nor RETURN, here the x, so finding it intact shows that the loop went round.
  p.m->SetTrap(platform::trap::kStop, [&] { p.m->PrintAt(23, 25, 0, std::string(34, '#')); });
  p.m->ArmTrap(platform::trap::kStop, true);
  PrintCommand(p.t, *p.m);
  EXPECT_EQ(Row23(*p.m, 25, 34), "用紙をセットしたらリターンキーを！");
  EXPECT_TRUE(p.m->Core().printed.empty());
}

TEST(PrintCommand, APrinterThatCannotPrintSaysSoAndReturnsToTheMainScreen) {
  // Each printer whose job cannot be put anywhere: a raw file and a PDF in a missing directory.
  for (const char* printer : {"missing/RIKORO.PRN", "missing/sheet.pdf"}) {
    auto p = Start("RET\nWAIT 1\nSNAP box\nRET\n", {{"RIKORO_PRINTER", printer}});
    EXPECT_THROW(PrintCommand(p.t, *p.m), platform::Restart) << printer;
    // The sheet is sent in full before PrinterEnd reports the fault, so the bytes are there
    // although the job failed. The second RET of the script closes the box.
    EXPECT_FALSE(p.m->Core().printed.empty()) << printer;
    EXPECT_EQ(sjis::Utf8(p.m->TextAt(14, 21, 28)), "  プリンタで印刷できません！") << printer;
    EXPECT_EQ(sjis::Utf8(p.m->TextAt(15, 21, 40)), "  印刷できませんでした。何かキーを押す。") << printer;
  }
  // A printer that works says nothing more than the starting message.
  const std::string dir = platform::testing::MakeTempDir();
  auto ok = Start("RET\n", {{"RIKORO_PRINTER", dir + "/sheet.pdf"}});
  PrintCommand(ok.t, *ok.m);
  EXPECT_EQ(Row23(*ok.m, 32, 16), "印刷を開始します");
}

}  // namespace
