#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "common/sjis.h"
#include "platform/machine_core.h"
#include "platform/testing.h"
#include "trainer/print/print_command.h"

namespace {

struct Printing {
  std::unique_ptr<platform::Machine> m;
  Trainer t;
};

Printing Start(const std::string& keys) {
  platform::testing::HeadlessOptions options;
  options.cwd = platform::testing::MakeTempDir();
  options.keys = keys;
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
  p.m->SetTrap(platform::trap::kStop, [&] { p.m->PrintAt(23, 25, 0, std::string(34, '#')); });
  p.m->ArmTrap(platform::trap::kStop, true);
  PrintCommand(p.t, *p.m);
  EXPECT_EQ(Row23(*p.m, 25, 34), "用紙をセットしたらリターンキーを！");
  EXPECT_TRUE(p.m->Core().printed.empty());
}

}  // namespace
