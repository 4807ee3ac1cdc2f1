#pragma once
// Test fixture for the storage screens: a headless machine in a fresh
// directory whose DATA subdirectory is the data directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"
#include "trainer/shell/trainer.h"
#include "trainer/storage/name_keyboard.h"

struct StorageTest : ::testing::Test {
  std::string dir = platform::testing::MakeTempDir();
  Trainer t;
  std::unique_ptr<platform::Machine> m;

  StorageTest() {
    std::filesystem::create_directory(Data());
    t.DataDir = "DATA\\";
    t.ProgramList.assign(113, std::string{});
  }

  std::filesystem::path Data() const { return std::filesystem::path(dir) / "DATA"; }

  // Keys a fifth of a second apart, as a pupil would press them.
  void Start(const std::vector<std::string>& keys = {}) {
    std::string script;
    for (const std::string& k : keys) script += "WAIT 0.2\n" + k + "\n";
    platform::testing::HeadlessOptions options;
    options.keys = script;
    options.cwd = dir;
    m = platform::testing::MakeHeadlessMachine(options);
  }

  // A file in the data directory, named in UTF-8 as the host shows it.
  void PutFile(const std::string& utf8_name, const std::string& bytes = "") const {
    platform::testing::WriteFile(Data() / utf8_name, bytes);
  }
  std::string HostRead(const std::string& utf8_name) const { return platform::testing::ReadFile(Data() / utf8_name); }
  bool HostHas(const std::string& utf8_name) const { return std::filesystem::exists(Data() / utf8_name); }

  // How many tones of this pitch the trace holds.
  int Tones(int hz) const {
    const std::string needle = " tone " + std::to_string(hz) + " ";
    int n = 0;
    for (const std::string& line : m->Core().trace) n += line.find(needle) != std::string::npos;
    return n;
  }
  std::string Text(int row, int col, int len) const { return sjis::Utf8(m->TextAt(row, col, len)); }
};

// Runs a screen that should still be waiting when the key script is used up.
template <typename F>
bool StillWaitingAtScriptEnd(F&& screen) {
  try {
    screen();
  } catch (const platform::EndProgramRequest&) {
    return true;
  }
  return false;
}

// The cursor keys and Returns that press the given name-keyboard keys in
// turn, starting from key 1; 0 stands for Escape.
inline std::vector<std::string> PressNameKeys(const std::vector<int>& presses) {
  std::vector<std::string> keys;
  int j = 1;
  for (int target : presses) {
    if (target == 0) {
      keys.push_back("ESC");
      continue;
    }
    while (j != target) {
      const bool same_column = (j - 1) / 5 == (target - 1) / 5;
      const int trap = !same_column ? platform::trap::kRight : target > j ? platform::trap::kDown : platform::trap::kUp;
      keys.push_back(trap == platform::trap::kRight ? "RIGHT" : trap == platform::trap::kDown ? "DOWN" : "UP");
      j = MoveNameKey(j, trap);
    }
    keys.push_back("RET");
  }
  return keys;
}
