// Writes RIKORO.DAT: the UTF-8 source lines in Shift-JIS, each ended by CR LF.
// A character without a Shift-JIS form stops the build, naming its line.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "platform/text/sjis.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: rikoro_dat_writer SOURCE.txt RIKORO.DAT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::string out;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      out += sjis::Sjis(line);
    } catch (const std::exception& e) {
      std::cerr << argv[1] << ":" << number << ": no Shift-JIS form: " << e.what() << "\n";
      return 1;
    }
    out += "\r\n";
  }
  // Through a temporary name, so that an interrupted build leaves no half file.
  const std::filesystem::path target = argv[2];
  std::filesystem::create_directories(target.parent_path());
  const std::filesystem::path temp = target.string() + ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file << out;
    if (!file.flush()) {
      std::cerr << temp << ": cannot be written\n";
      return 1;
    }
  }
  std::filesystem::rename(temp, target);
  return 0;
}
