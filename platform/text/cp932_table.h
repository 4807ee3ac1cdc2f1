#pragma once
// The CP932 double-byte codes and their Unicode code points, in code order,
// generated at build time (gen/cp932gen).
#include <cstddef>
#include <cstdint>

namespace sjis {

struct Cp932Pair {
  std::uint16_t code;
  char32_t code_point;
};

extern const Cp932Pair kCp932[];
extern const std::size_t kCp932Size;

}  // namespace sjis
