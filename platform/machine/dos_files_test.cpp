// DOS names on the host, text files, atomic writes, the directory search.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <set>

#include "platform/text/sjis.h"
#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"

namespace {

namespace fs = std::filesystem;
using platform::DosError;
using platform::Machine;

struct Disk {
  std::string cwd = platform::testing::MakeTempDir();
  std::string drive_b = platform::testing::MakeTempDir();
  std::unique_ptr<Machine> m;
  explicit Disk(std::map<std::string, std::string> env = {}) {
    env.emplace("RIKORO_DRIVE_B", drive_b);
    platform::testing::HeadlessOptions o;
    o.keys = "WAIT 100000";
    o.cwd = cwd;
    o.env = env;
    o.data_install_dir = cwd + "/nowhere";
    m = platform::testing::MakeHeadlessMachine(o);
  }
};

void Put(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string Get(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int CodeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const DosError& e) {
    return e.code;
  }
  return 0;
}

TEST(DosFiles, NamesMapOntoTheHost) {
  Disk d;
  Put(fs::path(d.cwd) / "RIKORO.DAT", "cwd\r\n");
  Put(fs::path(d.drive_b) / "DATA" / "Prog1", "drive b\r\n");
  Put(fs::path(d.drive_b) / "ﾃｽﾄ", "katakana\r\n");
  struct Case {
    std::string dos;
    std::string first_line;
  } cases[] = {
      {"rikoro.dat", "cwd"},            // case
      {".\\RIKORO.DAT", "cwd"},         // "\" separator
      {"B:\\data\\PROG1", "drive b"},   // drive, case of directory and file
      {"b:DATA/prog1", "drive b"},      // lower-case drive letter, "/" too
      {"B:\\DATA\\PROG1.", "drive b"},  // a trailing dot: no extension
      {sjis::Sjis(u8"B:\\ﾃｽﾄ"), "katakana"},
  };
  for (const Case& c : cases) {
    platform::DosFile f = d.m->OpenInput(c.dos);
    EXPECT_EQ(f.ReadLine(), c.first_line) << sjis::Utf8(c.dos);
  }
  // Writing a Shift-JIS name makes the UTF-8 host name.
  d.m->WriteNewFile(sjis::Sjis(u8"B:\\ｱｲｳ"), "x\r\n");
  EXPECT_TRUE(fs::exists(fs::path(d.drive_b) / "ｱｲｳ"));
}

TEST(DosFiles, FailuresCarryTheDosCodes) {
  Disk d;
  Put(fs::path(d.cwd) / "THERE", "");
  fs::create_directories(fs::path(d.cwd) / "SUB");
  Machine& m = *d.m;
  struct Case {
    const char* what;
    std::function<void()> op;
    int code;
  } cases[] = {
      {"unmapped drive", [&] { m.OpenInput("C:\\X"); }, 71},
      {"unmapped drive, search", [&] { m.Files("C:\\*."); }, 71},
      {"missing directory", [&] { m.OpenOutput("NODIR\\X"); }, 71},
      {"missing directory, search", [&] { m.Files("NODIR\\*."); }, 71},
      {"missing file", [&] { m.OpenInput("MISSING"); }, 53},
      {"directory as input", [&] { m.OpenInput("SUB"); }, 53},
      {"delete a missing file", [&] { m.Kill("MISSING"); }, 53},
      {"wild card in a name", [&] { m.OpenOutput("A*B"); }, 64},
      {"broken double-byte character", [&] { m.OpenOutput("AB\x83"); }, 64},
      {"empty name", [&] { m.OpenOutput(""); }, 64},
      {"read past the end", [&] { m.OpenInput("THERE").ReadLine(); }, 62},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeOf(c.op), c.code) << c.what;

  if (::geteuid() != 0) {  // root writes anywhere
    fs::permissions(fs::path(d.cwd) / "SUB", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(CodeOf([&] { m.OpenOutput("SUB\\X"); }), 70);
    EXPECT_EQ(CodeOf([&] { m.WriteNewFile("SUB\\X", "x"); }), 70);
    fs::permissions(fs::path(d.cwd) / "SUB", fs::perms::owner_all);
  }
  if (fs::is_directory("/sys/kernel")) {  // refuses new files even to root
    Disk sys(std::map<std::string, std::string>{{"RIKORO_DRIVE_S", "/sys/kernel"}});
    EXPECT_EQ(CodeOf([&] { sys.m->OpenOutput("S:\\X"); }), 70);
  }
  // A drive that is mapped to a directory that does not exist.
  Disk gone({{"RIKORO_DRIVE_C", d.cwd + "/gone"}});
  EXPECT_EQ(CodeOf([&] { gone.m->Files("C:\\*."); }), 71);
}

TEST(DosFiles, TextLinesEndInCrLfAndReadingAcceptsLfAndAnOpenLastLine) {
  Disk d;
  {
    platform::DosFile f = d.m->OpenOutput("T");
    f.WriteLine("one");
    f.Write("two,");
    f.WriteLine(" 3 ");
  }
  EXPECT_EQ(Get(fs::path(d.cwd) / "T"), "one\r\ntwo, 3 \r\n");
  {
    platform::DosFile f = d.m->OpenAppend("T");
    f.WriteLine("four");
  }
  Put(fs::path(d.cwd) / "MIXED", "a\r\nb\nlast");
  platform::DosFile f = d.m->OpenInput("MIXED");
  EXPECT_EQ(f.ReadLine(), "a");
  EXPECT_EQ(f.ReadLine(), "b");
  EXPECT_FALSE(f.Eof());
  EXPECT_EQ(f.ReadLine(), "last");
  EXPECT_TRUE(f.Eof());

  platform::DosFile g = d.m->OpenInput("T");
  EXPECT_EQ(g.ReadItem(), "one");
  EXPECT_EQ(g.ReadItem(), "two");
  EXPECT_EQ(g.ReadItem(), "3 ");  // leading blanks skipped
  EXPECT_EQ(g.ReadLine(), "four");
  EXPECT_TRUE(g.Eof());
  EXPECT_EQ(CodeOf([&] { g.ReadItem(); }), 62);

  Put(fs::path(d.cwd) / "OLD", "kept\r\n\x1A garbage after the end mark");
  platform::DosFile old = d.m->OpenInput("OLD");
  EXPECT_EQ(old.ReadLine(), "kept");
  EXPECT_TRUE(old.Eof());
}

TEST(DosFiles, AFullDiskMidWriteLeavesTheOldFileWhole) {
  Disk d;
  d.m->WriteNewFile("B:\\PROG", "old program\r\n");
  d.m->Core().disk->bytes_left = 5;
  EXPECT_EQ(CodeOf([&] { d.m->WriteNewFile("B:\\NEW", "a longer new program\r\n"); }), 61);
  EXPECT_EQ(Get(fs::path(d.drive_b) / "PROG"), "old program\r\n");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(d.drive_b)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"PROG"});  // no temporary file stays behind

  d.m->Core().disk->bytes_left = 6;
  platform::DosFile log = d.m->OpenAppend("B:\\LOG");
  log.WriteLine("1234");
  EXPECT_EQ(CodeOf([&] { log.WriteLine("5678"); }), 61);
}

TEST(DosFiles, TheSearchYieldsNamesWithoutExtensionInShiftJisByteOrder) {
  Disk d;
  const fs::path b = d.drive_b;
  for (const char* n : {"ﾃｽﾄ", "ｱｲｳ", "zeta", "ALPHA", ".hidden", "WITH.EXT", "RIKORO.LOG", "TOOLONGNAME", "two words"})
    Put(b / n, "");
  fs::create_directories(b / "FOLDER");
  Put(b / "\xFF\xFE", "");  // not UTF-8: no DOS name
  EXPECT_EQ(d.m->Files("B:\\*."),
            (std::vector<std::string>{"ALPHA", "zeta", sjis::Sjis(u8"ｱｲｳ"), sjis::Sjis(u8"ﾃｽﾄ")}));
  EXPECT_EQ(d.m->Files("B:\\rikoro.log"), std::vector<std::string>{"RIKORO.LOG"});
  EXPECT_EQ(d.m->Files("B:\\FOLDER"), std::vector<std::string>{});  // directories never match
  EXPECT_EQ(d.m->Files("B:\\NOSUCH"), std::vector<std::string>{});
  EXPECT_TRUE(d.m->Exists("b:\\alpha"));
  EXPECT_FALSE(d.m->Exists("B:\\FOLDER"));
}

TEST(DosFiles, TheDataFileIsFoundInTheInstalledDirectoryAfterTheCurrentOne) {
  const std::string data = platform::testing::MakeTempDir();
  Put(fs::path(data) / "RIKORO.DAT", "installed\r\n");
  Disk d(std::map<std::string, std::string>{{"RIKORO_DATA", data}});
  EXPECT_EQ(d.m->OpenInput("rikoro.dat").ReadLine(), "installed");
  EXPECT_EQ(CodeOf([&] { d.m->OpenInput("OTHER.DAT"); }), 53);  // only the data file
  Put(fs::path(d.cwd) / "rikoro.dat", "local\r\n");
  EXPECT_EQ(d.m->OpenInput("RIKORO.DAT").ReadLine(), "local");
}

TEST(DosFiles, WritesAndDeletesAreTraced) {
  Disk d;
  d.m->WriteNewFile(sjis::Sjis(u8"B:\\ﾃｽﾄ"), "x");
  d.m->OpenOutput("LOG").Close();
  d.m->Kill(sjis::Sjis(u8"B:\\ﾃｽﾄ"));
  const auto& t = d.m->Core().trace;
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].substr(6), "file write B:\\ﾃｽﾄ");
  EXPECT_EQ(t[1].substr(6), "file write LOG");
  EXPECT_EQ(t[2].substr(6), "file delete B:\\ﾃｽﾄ");
  EXPECT_FALSE(fs::exists(fs::path(d.drive_b) / "ﾃｽﾄ"));
}

// A new file never replaces one: not in other case, not a link, not one
// that appears between the check and the final link.
TEST(DosFiles, ANewFileNeverReplacesAnother) {
  Disk d;
  const fs::path cwd = d.cwd;
  Put(cwd / "Prog1", "old");
  Put(cwd / "outside" / "TARGET", "outside");
  fs::create_symlink(cwd / "outside" / "TARGET", cwd / "LINKED");
  fs::create_symlink(cwd / "outside" / "NEW", cwd / "DANGLING");
  for (const char* name : {"PROG1", "LINKED", "DANGLING"}) EXPECT_EQ(CodeOf([&] { d.m->WriteNewFile(name, "new"); }), 58) << name;
  d.m->Core().before_link = [&](const std::string&) { Put(cwd / "LATE", "first"); };
  EXPECT_EQ(CodeOf([&] { d.m->WriteNewFile("LATE", "second"); }), 58);
  EXPECT_EQ(Get(cwd / "Prog1"), "old");
  EXPECT_EQ(Get(cwd / "outside" / "TARGET"), "outside");
  EXPECT_FALSE(fs::exists(cwd / "outside" / "NEW"));
  EXPECT_EQ(Get(cwd / "LATE"), "first");
  for (const auto& e : fs::directory_iterator(cwd)) EXPECT_NE(e.path().filename().string().rfind(".rikoro-", 0), 0u);
}

}  // namespace

namespace {

// One numbered record of `size` bytes, CR LF at its end.
std::string Record(char writer, int n, std::size_t size) {
  std::string r = std::string(1, writer) + std::to_string(100000 + n) + " ";
  r.resize(size - 2, writer);
  return r + "\r\n";
}

// Appends `count` records to LOG in `dir` from a headless machine of this
// process; returns the numbers of those that went in whole.
std::vector<int> AppendRecords(const std::string& dir, char writer, std::size_t size, int count) {
  platform::testing::HeadlessOptions o;
  o.keys = "WAIT 100000";
  o.cwd = dir;
  auto m = platform::testing::MakeHeadlessMachine(o);
  std::vector<int> whole;
  for (int n = 0; n < count; ++n)
    if (CodeOf([&] { m->AppendWhole("LOG", Record(writer, n, size)); }) == 0) whole.push_back(n);
  return whole;
}

}  // namespace

// Two trainers on one label share a log. One writes long records into a
// disk that is full (each cut short and taken back), the other short ones
// that still fit; every record either of them was told went in is there,
// whole, and nothing else is.
TEST(DosFiles, ARecordTakenBackOnAFullDiskNeverTakesAnotherWritersRecordWithIt) {
  const platform::testing::SmallDisk disk(64 * 1024);
  if (!disk.mounted) GTEST_SKIP() << "mounting a tmpfs needs root";
  Put(fs::path(disk.dir) / "LOG", "");
  disk.Fill();
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe_fds[0]);
    std::string said;
    for (const int n : AppendRecords(disk.dir, 'B', 40, 4000)) said += std::to_string(n) + "\n";
    const bool sent = ::write(pipe_fds[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
    ::_exit(sent ? 0 : 1);
  }
  ::close(pipe_fds[1]);
  // The filler gives its last pages back while both write: the short
  // records find room, the long ones run out of it half-way.
  fs::resize_file(fs::path(disk.dir) / "filler", fs::file_size(fs::path(disk.dir) / "filler") - 16 * 1024);
  const std::vector<int> a = AppendRecords(disk.dir, 'A', 3000, 4000);
  std::string said;
  char buf[4096];
  for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<int> b;
  for (const std::string& line : platform::testing::Lines(said)) b.push_back(std::stoi(line));
  ASSERT_FALSE(b.empty());
  ASSERT_LT(b.size(), 4000u) << "the disk never filled";

  std::multiset<std::string> want, have;
  for (const int n : a) want.insert(Record('A', n, 3000));
  for (const int n : b) want.insert(Record('B', n, 40));
  const std::string log = Get(fs::path(disk.dir) / "LOG");
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = log.find('\n', at);
    have.insert(log.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  // Told apart by their heads ("B100042"), a cut one by its length too.
  const auto heads = [](const std::multiset<std::string>& from, const std::multiset<std::string>& without) {
    std::vector<std::string> left;
    std::set_difference(from.begin(), from.end(), without.begin(), without.end(), std::back_inserter(left));
    for (std::string& r : left) r = r.substr(0, 7) + " (" + std::to_string(r.size()) + " bytes)";
    return left;
  };
  EXPECT_EQ(heads(want, have), std::vector<std::string>{}) << "records told they went in, not there whole";
  EXPECT_EQ(heads(have, want), std::vector<std::string>{}) << "bytes no writer was told went in";
}
