// The print command through the machine's printers: the raw byte stream,
// the PDF sheet and the system's printer through lp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "common/step_text.h"
#include "platform/testkit/commands.h"
#include "platform/testkit/files.h"
#include "tests/kit_run.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::CommandOutput;
using platform::testing::OneBlank;
using platform::testing::ReadFile;

// The process's PATH with a directory in front, for as long as it lives.
class PathFront {
 public:
  explicit PathFront(const fs::path& dir) : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    ::setenv("PATH", (dir.string() + ":" + old_).c_str(), 1);
  }
  ~PathFront() { ::setenv("PATH", old_.c_str(), 1); }
  PathFront(const PathFront&) = delete;
  PathFront& operator=(const PathFront&) = delete;

 private:
  std::string old_;
};

struct Printing : kit_test::KitRun {
  std::string log;  // what the kit wrote on standard error

  Printing() { printer_file_default = true; }

  // The trainer with its default program prints `times` sheets.
  void Print(const std::string& printer, int times = 1) {
    if (!printer.empty()) env["RIKORO_PRINTER"] = printer;
    std::string script = "WAIT 15\n";
    for (int i = 0; i < times; ++i) script += "S-F8\nWAIT 1\nRET\nWAIT 2\n";
    script += "SNAP screen\n";
    ::testing::internal::CaptureStderr();
    Run(script);
    log = ::testing::internal::GetCapturedStderr();
  }
  fs::path File(const std::string& name) const { return dir / name; }
  // A fake lp: keeps its arguments and the document, ends with `status`
  // (kHangs: never ends).
  static constexpr int kHangs = -1;
  fs::path FakeLp(int exit_status) const {
    const fs::path bin = dir / "bin";
    platform::testing::WriteFile(bin / "lp", "#!/bin/sh\necho \"$@\" > '" + File("lp.args").string() + "'\ncat > '" +
                                                 File("lp.pdf").string() + "'\n" +
                                                 (exit_status == kHangs ? std::string("exec sleep 300 >/dev/null 2>&1")
                                                                        : "exit " + std::to_string(exit_status)) +
                                                 "\n");
    fs::permissions(bin / "lp", fs::perms::owner_all);
    return bin;
  }
};

TEST(Printing, PdfPrinterWritesAnA4SheetWithEveryStepAndNeverOverwrites) {
  Printing p;
  p.Print("sheet.pdf", 2);
  const fs::path first = p.File("sheet.pdf");
  const fs::path second = p.File("sheet-2.pdf");
  ASSERT_TRUE(fs::exists(first) && fs::exists(second)) << p.log;
  EXPECT_FALSE(fs::exists(p.File("RIKORO.PRN")));
  EXPECT_NE(CommandOutput("pdfinfo '" + first.string() + "'").find("(A4)"), std::string::npos);
  const std::string text = OneBlank(CommandOutput("pdftotext -layout '" + first.string() + "' -"));
  const StepTexts steps = DefaultProgram();
  for (int i = 1; i <= 20; ++i) {
    // The label's leading blank falls on the side bar.
    const std::string line = OneBlank(std::to_string(i) + (i < 10 ? " :" : ":") +
                                      sjis::Utf8(steps[static_cast<std::size_t>(i)]));
    EXPECT_NE(text.find(line), std::string::npos) << "step " << i << "\n" << text;
  }
  EXPECT_NE(text.find("2026-03-15"), std::string::npos);

  // A name already taken is never written over, not even through a link.
  Printing q;
  const fs::path outside = q.File("outside.pdf");
  platform::testing::WriteFile(outside, "mine");
  fs::create_symlink(outside, q.File("sheet.pdf"));
  q.Print("sheet.pdf");
  EXPECT_EQ(ReadFile(outside), "mine");
  EXPECT_EQ(ReadFile(q.File("sheet-2.pdf")).substr(0, 5), "%PDF-");
}

TEST(Printing, RawStreamStaysTheDefault) {
  Printing p;
  p.Print("");
  std::string traced;
  std::istringstream trace(p.Trace());
  for (std::string line; std::getline(trace, line);) {
    const auto at = line.find(" print ");
    if (at == std::string::npos) continue;
    for (std::size_t i = at + 7; i + 1 < line.size(); i += 3)
      traced += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
  }
  const std::string prn = ReadFile(p.File("RIKORO.PRN"));
  EXPECT_EQ(prn, traced);
  EXPECT_EQ(prn.substr(0, 6), "\x1bT16\x1b>");
  for (const auto& entry : fs::directory_iterator(p.dir)) EXPECT_NE(entry.path().extension(), ".pdf");
}

// On a full disk the default file cannot take a byte: the printer says so,
// and no empty RIKORO.PRN is left behind as if a job had been printed.
TEST(Printing, AFullDiskLeavesNoEmptyPrinterFile) {
  const platform::testing::SmallDisk disk(64 * 1024);
  if (!disk.mounted) GTEST_SKIP() << "mounting a tmpfs needs root";
  Printing p;
  p.dir = disk.dir;
  disk.Fill();
  p.Print("");
  EXPECT_FALSE(fs::exists(p.File("RIKORO.PRN")));
  EXPECT_NE(p.log.find("the printer file " + p.File("RIKORO.PRN").string() + " cannot be written"), std::string::npos)
      << p.log;
}

TEST(Printing, SystemPrinterGetsThePdfThroughLpAndFailuresAreReported) {
  struct Case {
    const char* setting;
    int lp_status;
    const char* args;  // "" = lp must not run
    bool fails;
    const char* says = "";  // in what the printer tells on standard error
  };
  const std::vector<Case> cases = {
      {"lp:", 0, "-t rikoro\n", false},
      {"lp:CLASS1", 0, "-t rikoro -d CLASS1\n", false},
      {"lp:", 1, "-t rikoro\n", true},
      {"lp:", Printing::kHangs, "-t rikoro\n", true, "lp did not finish within 1 s"},  // given up, killed
      {"lp:-oops", 0, "", true},             // a name that would pass for an option
      {"missing/dir/sheet.pdf", 0, "", true},  // a PDF that cannot be created
      {"", 0, "", true},                       // the default file, where a link stands in its way
  };
  for (const auto& c : cases) {
    Printing p;
    if (!*c.setting) fs::create_symlink(p.File("elsewhere"), p.File("RIKORO.PRN"));
    const PathFront path(p.FakeLp(c.lp_status));
    p.env["RIKORO_LP_WAIT"] = "1";
    p.Print(c.setting);
    // A failure is told on the screen as the disk's troubles are, never a crash.
    const std::string screen = ReadFile(p.dir / "snap" / "screen.txt");
    EXPECT_EQ(screen.find("プリンタで印刷できません！") != std::string::npos, c.fails) << c.setting << screen;
    EXPECT_EQ(p.log.find("rikoro: the printer") != std::string::npos, c.fails) << c.setting << p.log;
    EXPECT_NE(p.log.find(c.says), std::string::npos) << c.setting << p.log;
    EXPECT_FALSE(fs::exists(p.File("elsewhere"))) << c.setting;
    if (*c.args) {
      EXPECT_EQ(ReadFile(p.File("lp.args")), c.args) << c.setting;
      EXPECT_EQ(ReadFile(p.File("lp.pdf")).substr(0, 5), "%PDF-") << c.setting;
    } else {
      EXPECT_FALSE(fs::exists(p.File("lp.args"))) << c.setting;
    }
  }
}

}  // namespace
