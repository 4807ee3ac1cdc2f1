// The print command through the machine's printers: the raw byte stream,
// the PDF sheet and the system's printer through lp.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "common/step_text.h"
#include "platform/testing.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The output of a command line.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// Blanks (half and full width) run together as one, as text copied from a page.
std::string OneBlank(const std::string& utf8) {
  return std::regex_replace(std::regex_replace(utf8, std::regex("\u3000"), " "), std::regex(" +"), " ");
}

struct Printing {
  std::string dir = platform::testing::MakeTempDir();
  int status = -1;

  // The trainer with its default program prints `times` sheets.
  void Print(const std::string& env, int times = 1) {
    std::string script = "WAIT 15\n";
    for (int i = 0; i < times; ++i) script += "S-F8\nWAIT 1\nRET\nWAIT 2\n";
    script += "SNAP screen\n";
    std::ofstream(dir + "/keys.txt") << script;
    const std::string command = "cd '" + dir + "' && env -u RIKORO_DATA -u rkdata -u RKDATA -u RIKORO_PRINTER " + env +
                                " RIKORO_VIDEO=headless RIKORO_KEYS=keys.txt RIKORO_SNAP=snap RIKORO_TRACE=trace.txt"
                                " RIKORO_CLOCK='2026-03-15 10:00:00' '" RIKORO_EXE "' >run.log 2>&1";
    status = std::system(command.c_str());
  }
  std::string Log() const { return Slurp(dir + "/run.log"); }
  // A fake lp on PATH: keeps its arguments and the document, ends with `status`.
  std::string FakeLp(int exit_status) const {
    const std::string bin = dir + "/bin";
    fs::create_directories(bin);
    std::ofstream(bin + "/lp") << "#!/bin/sh\necho \"$@\" > '" << dir << "/lp.args'\ncat > '" << dir
                               << "/lp.pdf'\nexit " << exit_status << "\n";
    ::chmod((bin + "/lp").c_str(), 0755);
    return "PATH='" + bin + "':\"$PATH\"";
  }
};

TEST(Printing, PdfPrinterWritesAnA4SheetWithEveryStepAndNeverOverwrites) {
  Printing p;
  p.Print("RIKORO_PRINTER=sheet.pdf", 2);
  ASSERT_EQ(p.status, 0) << p.Log();
  const fs::path first = p.dir + "/sheet.pdf";
  const fs::path second = p.dir + "/sheet-2.pdf";
  ASSERT_TRUE(fs::exists(first) && fs::exists(second)) << p.Log();
  EXPECT_FALSE(fs::exists(p.dir + "/RIKORO.PRN"));
  EXPECT_NE(Output("pdfinfo '" + first.string() + "'").find("(A4)"), std::string::npos);
  const std::string text = OneBlank(Output("pdftotext -layout '" + first.string() + "' -"));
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
  const std::string outside = q.dir + "/outside.pdf";
  std::ofstream(outside) << "mine";
  fs::create_symlink(outside, q.dir + "/sheet.pdf");
  q.Print("RIKORO_PRINTER=sheet.pdf");
  EXPECT_EQ(Slurp(outside), "mine");
  EXPECT_EQ(Slurp(q.dir + "/sheet-2.pdf").substr(0, 5), "%PDF-");
}

TEST(Printing, RawStreamStaysTheDefault) {
  Printing p;
  p.Print("");
  ASSERT_EQ(p.status, 0) << p.Log();
  std::string traced;
  std::ifstream trace(p.dir + "/trace.txt");
  for (std::string line; std::getline(trace, line);) {
    const auto at = line.find(" print ");
    if (at == std::string::npos) continue;
    for (std::size_t i = at + 7; i + 1 < line.size(); i += 3)
      traced += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
  }
  const std::string prn = Slurp(p.dir + "/RIKORO.PRN");
  EXPECT_EQ(prn, traced);
  EXPECT_EQ(prn.substr(0, 6), "\x1bT16\x1b>");
  for (const auto& entry : fs::directory_iterator(p.dir)) EXPECT_NE(entry.path().extension(), ".pdf");
}

TEST(Printing, SystemPrinterGetsThePdfThroughLpAndFailuresAreReported) {
  struct Case {
    const char* setting;
    int lp_status;
    const char* args;  // "" = lp must not run
    bool fails;
  };
  const std::vector<Case> cases = {
      {"lp:", 0, "-t rikoro\n", false},
      {"lp:CLASS1", 0, "-t rikoro -d CLASS1\n", false},
      {"lp:", 1, "-t rikoro\n", true},
      {"lp:-oops", 0, "", true},             // a name that would pass for an option
      {"missing/dir/sheet.pdf", 0, "", true},  // a PDF that cannot be created
      {"", 0, "", true},                       // the default file, where a link stands in its way
  };
  for (const auto& c : cases) {
    Printing p;
    if (!*c.setting) fs::create_symlink(p.dir + "/elsewhere", p.dir + "/RIKORO.PRN");
    p.Print(p.FakeLp(c.lp_status) + (*c.setting ? std::string(" RIKORO_PRINTER='") + c.setting + "'" : ""));
    EXPECT_EQ(p.status, 0) << c.setting << "\n" << p.Log();
    // A failure is told on the screen as the disk's troubles are, never a crash.
    const std::string screen = Slurp(p.dir + "/snap/screen.txt");
    EXPECT_EQ(screen.find("プリンタで印刷できません！") != std::string::npos, c.fails) << c.setting << screen;
    EXPECT_EQ(p.Log().find("rikoro: the printer") != std::string::npos, c.fails) << c.setting << p.Log();
    EXPECT_FALSE(fs::exists(p.dir + "/elsewhere")) << c.setting;
    if (*c.args) {
      EXPECT_EQ(Slurp(p.dir + "/lp.args"), c.args) << c.setting;
      EXPECT_EQ(Slurp(p.dir + "/lp.pdf").substr(0, 5), "%PDF-") << c.setting;
    } else {
      EXPECT_FALSE(fs::exists(p.dir + "/lp.args")) << c.setting;
    }
  }
}

}  // namespace
