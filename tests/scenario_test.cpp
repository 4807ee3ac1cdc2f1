// End-to-end scenarios written as data: each file in tests/scenarios holds
// the files a run starts with, its key script and what the run must show,
// and runs as a test case of its own on the whole kit in-process. The
// format is in the README's testing notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "tests/kit_run.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ScenarioNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(RIKORO_SCENARIOS)) {
    if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The line's first word and the rest after one blank, blanks kept.
std::pair<std::string, std::string> Split(const std::string& line) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string::npos) return {line, ""};
  return {line.substr(0, blank), line.substr(blank + 1)};
}

// "row SNAP R[:C] OP TEXT": row R of the snapshot from column C (1..80,
// Shift-JIS bytes being columns) equals TEXT with the row's trailing blanks
// dropped (=), starts with it (^) or holds it (~).
void ExpectRow(const kit_test::KitRun& kit, const std::string& spec) {
  auto [snap, rest] = Split(spec);
  auto [where, rest2] = Split(rest);
  auto [op, text] = Split(rest2);
  const std::size_t colon = where.find(':');
  const int r = std::stoi(where.substr(0, colon));
  const std::size_t column = colon == std::string::npos ? 1 : std::stoul(where.substr(colon + 1));
  std::string row = sjis::Sjis(kit.Row(snap, r));
  ASSERT_GE(row.size(), column - 1) << "snapshot " << snap << " has no row " << r;
  row = row.substr(column - 1);
  const std::string want = sjis::Sjis(text);
  if (op == "=") {
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(sjis::Utf8(row), text);
  } else if (op == "^") {
    EXPECT_EQ(row.rfind(want, 0), 0u) << sjis::Utf8(row);
  } else if (op == "~") {
    EXPECT_NE(row.find(want), std::string::npos) << sjis::Utf8(row);
  } else {
    ADD_FAILURE() << "a row is checked with =, ^ or ~, not " << op;
  }
}

class Scenario : public testing::TestWithParam<std::string> {};

TEST_P(Scenario, Runs) {
  const fs::path path = fs::path(RIKORO_SCENARIOS) / (GetParam() + ".txt");
  kit_test::KitRun kit;
  std::string keys;
  std::string args;
  std::vector<std::pair<int, std::string>> checks;
  std::istringstream in(platform::testing::ReadFile(path));
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto [word, rest] = Split(line);
    if (word == "key") {
      keys += rest + "\n";
    } else if (word == "keys") {  // items separated by commas
      std::istringstream items(rest);
      for (std::string item; std::getline(items, item, ',');) {
        item.erase(0, item.find_first_not_of(' '));
        keys += item + "\n";
      }
    } else if (word == "args") {
      args = rest;
    } else if (word == "env") {
      const std::size_t eq = rest.find('=');
      kit.env[rest.substr(0, eq)] = eq == std::string::npos ? "" : rest.substr(eq + 1);
    } else if (word == "file") {
      const auto [name, text] = Split(rest);
      std::ofstream(kit.dir / name, std::ios::binary | std::ios::app) << sjis::Sjis(text) << "\r\n";
    } else {
      checks.emplace_back(number, line);
    }
  }
  kit.Run(keys, args);
  for (const auto& [at, line] : checks) {
    SCOPED_TRACE(path.filename().string() + ":" + std::to_string(at) + ": " + line);
    const auto [word, rest] = Split(line);
    if (word == "status") {
      EXPECT_EQ(kit.status, std::stoi(rest));
    } else if (word == "trace") {
      EXPECT_TRUE(kit.Traced(rest)) << kit.Trace();
    } else if (word == "no-trace") {
      EXPECT_EQ(kit.Trace().find(" " + rest), std::string::npos) << kit.Trace();
    } else if (word == "has") {
      const auto [name, text] = Split(rest);
      const std::string bytes = sjis::Utf8(platform::testing::ReadFile(kit.dir / name));
      EXPECT_NE(bytes.find(text), std::string::npos) << bytes;
    } else if (word == "row") {
      ExpectRow(kit, rest);
    } else {
      ADD_FAILURE() << "not a line of a scenario";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, Scenario, testing::ValuesIn(ScenarioNames()),
                         [](const testing::TestParamInfo<std::string>& file) { return file.param; });

}  // namespace
