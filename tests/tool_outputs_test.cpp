// Every file a teacher's tool writes, named by a careless classroom: a link to
// a file outside, a second hard link of one, a FIFO, a full disk over an
// earlier file. The outside file and the earlier file stay as they were, and
// no tool waits for ever.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/testkit/headless_machine.h"
#include "platform/testkit/golden.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::ReadFile;
using platform::testing::WriteFile;

// One output of one tool; `{}` in the command stands for the file's name.
struct ToolOutput {
  const char* name;
  const char* file;     // the name given
  std::string command;  // run from the desk, where data/ holds a log and a program
  bool new_name;        // a taken name gives a new one (sheet-2.pdf) instead of a refusal
};

std::vector<ToolOutput> ToolOutputs() {
  const std::string report = std::string("'") + RIKORO_REPORT_EXE + "' data ";
  const std::string check = std::string("'") + RIKORO_CHECK_EXE + "' --plant 1 --minutes 0.5 data ";
  const std::string sheet = std::string("RIKORO_CLOCK='2026-03-15 10:00:00' '") + RIKORO_SHEET_EXE + "' data/PROG ";
  return {
      {"report html", "out.html", report + "--html {}", false},
      {"report csv", "out.csv", report + "--csv {}", false},
      {"check html", "grid.html", check + "--html {}", false},
      {"check csv", "grid.csv", check + "--csv {}", false},
      {"sheet", "sheet.pdf", sheet + "-o {}", true},
  };
}

struct Desk {
  fs::path dir = platform::testing::MakeTempDir();
  fs::path outside = dir / "outside" / "precious.txt";
  Desk() {
    fs::create_directories(dir / "data");
    fs::create_directories(outside.parent_path());
    fs::copy_file(fs::path(platform::testing::GoldenDir("tools/report/testdata")) / "KLMN0316.LOG",
                  dir / "data" / "KLMN0316.LOG");
    std::string program;
    for (int step = 1; step <= 20; ++step) program += (step == 1 ? sjis::Sjis(u8"出力  1　ON") : "") + "\r\n";
    WriteFile(dir / "data" / "PROG", program);
    WriteFile(outside, "the outside file\n");
  }
  // The tool's exit status; 124 when it was still waiting after 60 s.
  int Run(const ToolOutput& o, const fs::path& target) const {
    std::string command = o.command;
    command.replace(command.find("{}"), 2, "'" + target.string() + "'");
    const std::string line = "cd '" + dir.string() + "' && timeout 60 sh -c \"" + command + "\" >tool.out 2>tool.err";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  }
  std::string Err() const { return ReadFile(dir / "tool.err"); }
};

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// A small tmpfs, filled up after an earlier file was written into it.
struct FullDisk {
  fs::path dir;
  std::string why_not;  // set when it cannot be had here
  explicit FullDisk(const fs::path& at) : dir(at) {
    fs::create_directories(dir);
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") != 0) {
      why_not = std::string("cannot mount a tmpfs (") + std::strerror(errno) + "): needs root";
      return;
    }
    mounted = true;
  }
  void Fill() const {
    const std::string block(4096, 'x');
    FILE* f = std::fopen((dir / "filler").c_str(), "wb");
    std::setvbuf(f, nullptr, _IONBF, 0);
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
    }
    std::fclose(f);
    // The last pages too, byte by byte.
    f = std::fopen((dir / "filler").c_str(), "ab");
    std::setvbuf(f, nullptr, _IONBF, 0);
    while (std::fputc('x', f) != EOF) {
    }
    std::fclose(f);
  }
  ~FullDisk() {
    if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
  }
  bool mounted = false;
};

TEST(ToolOutputs, NoToolWritesThroughALinkOrOntoAFifo) {
  for (const ToolOutput& o : ToolOutputs()) {
    SCOPED_TRACE(o.name);
    {  // The tool works at all: the plain name is written.
      Desk d;
      ASSERT_EQ(d.Run(o, d.dir / o.file), 0) << d.Err();
      EXPECT_GT(fs::file_size(d.dir / o.file), 100u);
    }
    // Each taken name: the tool refuses it and says why, or (the sheet) takes a new name.
    struct Hazard {
      const char* name;
      void (*make)(const fs::path& outside, const fs::path& target);
      bool (*still)(const fs::path& target);
    };
    const Hazard hazards[] = {
        {"outside symlink", [](const fs::path& out, const fs::path& t) { fs::create_symlink(out, t); },
         [](const fs::path& t) { return fs::is_symlink(t); }},
        {"outside hardlink", [](const fs::path& out, const fs::path& t) { fs::create_hard_link(out, t); },
         [](const fs::path& t) { return fs::hard_link_count(t) == 2; }},
        {"FIFO", [](const fs::path&, const fs::path& t) { ASSERT_EQ(::mkfifo(t.c_str(), 0644), 0); },
         [](const fs::path& t) { return fs::is_fifo(t); }},
    };
    for (const Hazard& h : hazards) {
      SCOPED_TRACE(h.name);
      Desk d;
      const fs::path target = d.dir / o.file;
      h.make(d.outside, target);
      const int status = d.Run(o, target);
      ASSERT_NE(status, 124) << "still waiting after 60 s";
      EXPECT_EQ(ReadFile(d.outside), "the outside file\n") << d.Err();
      EXPECT_TRUE(h.still(target));
      if (o.new_name) {
        EXPECT_EQ(status, 0) << d.Err();
        EXPECT_EQ(ReadFile(d.dir / "tool.out"), (d.dir / "sheet-2.pdf").string() + "\n");
      } else {
        EXPECT_EQ(status, 1);
        EXPECT_NE(d.Err().find(o.file), std::string::npos) << d.Err();
      }
    }
  }
}

TEST(ToolOutputs, AFullDiskLeavesTheEarlierFileWhole) {
  for (const ToolOutput& o : ToolOutputs()) {
    SCOPED_TRACE(o.name);
    Desk d;
    FullDisk disk(d.dir / "stick");
    if (!disk.mounted) GTEST_SKIP() << disk.why_not;
    const fs::path target = disk.dir / o.file;
    const std::string earlier = "last week's file, to be kept whole\n";
    WriteFile(target, earlier);
    disk.Fill();
    const std::set<std::string> before = Names(disk.dir);

    EXPECT_EQ(d.Run(o, target), 1) << d.Err();
    EXPECT_EQ(ReadFile(target), earlier);
    EXPECT_EQ(Names(disk.dir), before) << "a temporary or a half file stayed behind";
    EXPECT_NE(d.Err().find("No space left"), std::string::npos) << d.Err();
  }
}

}  // namespace
