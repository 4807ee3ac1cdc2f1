#pragma once
// The saved program that cycles the lights of the crossing, for the
// end-to-end visits to PLANT3.
#include <fstream>
#include <string>

#include "platform/text/sjis.h"

inline void WriteLightsProgram(const std::string& path) {
  const char* steps[] = {"出力  1　ON",   "出力  6　ON",   "時間　 2秒待つ", "出力　1　OFF", "出力  2　ON",
                         "時間　 1秒待つ", "出力　2　OFF", "出力  3　ON",   "出力　6　OFF", "出力  4　ON",
                         "時間　 2秒待つ", "出力　4　OFF", "出力  5　ON",   "時間　 1秒待つ", "出力　5　OFF",
                         "出力  6　ON",   "出力　3　OFF", "飛べ→ 1へ"};
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < 20; ++i) out << (i < 18 ? sjis::Sjis(steps[i]) : "") << "\r\n";
}
