/*
 * Compares a machine's screen with its goldens in two independent ways and gathers the differences
 * into one message. MatchGolden composes the frame and takes GoldenText, the same text that is
 * written as a new golden and checked against an old one. The committed PNG goes through
 * DecodePng, which unpacks and unfilters it to RGB values, while the live frame holds palette
 * indexes that are turned into RGB during the comparison. A missing golden ends the check before
 * anything is compared.
 */
#pragma once
// Golden snapshots for screen tests: the machine's screen against a
// committed text file (the 25 rows and a grid of cell colours) and a
// committed PNG (the composed 640 x 400 frame, compared pixel by pixel).
//
//   EXPECT_EQ(platform::testing::MatchGolden(*m, GoldenDir("trainer/shell/golden"), "main_screen"), "");
//
// A missing golden is written and the check fails until it has been looked
// at and committed. A mismatch writes <name>-actual.txt / <name>-actual.png
// beside the golden.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/machine/composed_frame.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_core.h"
#include "platform/testkit/files.h"

namespace platform::testing {

namespace golden_detail {

// Big-endian, as PNG stores its numbers: 00 00 02 80 gives 640. Each byte passes through uint8_t
// because a signed char such as 0x89 would otherwise spread its sign over the upper bits. The
// caller makes sure that i + 3 is inside the string.
inline std::uint32_t Be32(const std::string& s, std::size_t i) {
  return (std::uint32_t{static_cast<std::uint8_t>(s[i])} << 24) |
         (std::uint32_t{static_cast<std::uint8_t>(s[i + 1])} << 16) |
         (std::uint32_t{static_cast<std::uint8_t>(s[i + 2])} << 8) | std::uint32_t{static_cast<std::uint8_t>(s[i + 3])};
}

// PNG's predictor: whichever of left, above and upper left lies nearest to a + b - c, ties going
// to a, then b. With a = 10, b = 20, c = 10 the estimate is 20, the distances are 10, 0 and 10,
// and b is taken. The order of the tests matters, since the encoder broke ties the same way.
inline int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// 0xRRGGBB per pixel of an 8-bit, non-interlaced PNG (grey, RGB, palette,
// grey+alpha or RGBA); empty when the file is not one.
inline std::vector<std::uint32_t> DecodePng(const std::string& png, int& width, int& height) {
  width = height = 0;
  if (png.size() < 8 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {};
  std::string idat, palette;
  int depth = 0, type = 0, interlace = 0;
  // A chunk is a 4-byte length, a 4-byte kind, the data and a 4-byte CRC, hence the data at i + 8
  // and the step of 12 + len.
  for (std::size_t i = 8; i + 8 <= png.size();) {
    const std::size_t len = Be32(png, i);
    const std::string kind = png.substr(i + 4, 4);
    // A chunk that claims to run past the end of the file rejects the whole image.
    if (i + 12 + len > png.size()) return {};
    const std::string data = png.substr(i + 8, len);
    if (kind == "IHDR" && len >= 13) {
      width = static_cast<int>(Be32(data, 0));
      height = static_cast<int>(Be32(data, 4));
      depth = static_cast<std::uint8_t>(data[8]);
      type = static_cast<std::uint8_t>(data[9]);
      interlace = static_cast<std::uint8_t>(data[12]);
    } else if (kind == "PLTE") {
      palette = data;
    } else if (kind == "IDAT") {
      // The IDAT chunks are slices of a single zlib stream and can be inflated only once joined in
      // file order.
      idat += data;
    }
    i += 12 + len;
  }
  // Samples per pixel for each PNG colour type; a palette pixel is one index, and 0 marks an
  // unknown type, refused below.
  const int channels = type == 0 ? 1 : type == 2 ? 3 : type == 3 ? 1 : type == 4 ? 2 : type == 6 ? 4 : 0;
  if (depth != 8 || interlace != 0 || channels == 0 || width <= 0 || height <= 0) return {};
  const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  // Each row carries one filter byte ahead of its pixels: 640 x 400 in RGB has a stride of 1920
  // and inflates to 1921 * 400 = 768400 bytes. Any other length is refused.
  std::vector<unsigned char> raw((stride + 1) * static_cast<std::size_t>(height));
  uLongf raw_len = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &raw_len, reinterpret_cast<const Bytef*>(idat.data()), static_cast<uLong>(idat.size())) !=
          Z_OK ||
      raw_len != raw.size()) {
    return {};
  }
  std::vector<unsigned char> pix(stride * static_cast<std::size_t>(height));
  const auto bpp = static_cast<std::size_t>(channels);
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    const unsigned char filter = raw[y * (stride + 1)];
    const unsigned char* in = &raw[y * (stride + 1) + 1];
    unsigned char* out = &pix[y * stride];
    const unsigned char* up = y > 0 ? &pix[(y - 1) * stride] : nullptr;
    for (std::size_t x = 0; x < stride; ++x) {
      // Filters work on bytes, so the left neighbour is the same channel one pixel back, `bpp`
      // bytes away. All three neighbours come from restored output, not filtered input, which is
      // why rows and bytes must be handled in order; beyond the left or top edge they count as 0.
      const int a = x >= bpp ? out[x - bpp] : 0;
      const int b = up ? up[x] : 0;
      const int c = (up && x >= bpp) ? up[x - bpp] : 0;
      int v = in[x];
      switch (filter) {
        case 1: v += a; break;
        case 2: v += b; break;
        case 3: v += (a + b) / 2; break;
        case 4: v += Paeth(a, b, c); break;
        default: break;
      }
      // The sum is meant to wrap modulo 256: 250 + 10 is stored as 4.
      out[x] = static_cast<unsigned char>(v);
    }
  }
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t p = 0; p < rgb.size(); ++p) {
    const unsigned char* q = &pix[p * bpp];
    // Grey, with or without alpha, repeats its one sample in all three channels; alpha takes no
    // part in the result.
    std::uint32_t r = q[0], g = q[0], b = q[0];
    if (type == 2 || type == 6) {
      g = q[1];
      b = q[2];
    } else if (type == 3) {
      // The palette holds three bytes per entry, so index 5 starts at byte 15; an index beyond its
      // end rejects the image.
      const std::size_t k = std::size_t{q[0]} * 3;
      if (k + 2 >= palette.size()) return {};
      r = static_cast<std::uint8_t>(palette[k]);
      g = static_cast<std::uint8_t>(palette[k + 1]);
      b = static_cast<std::uint8_t>(palette[k + 2]);
    }
    rgb[p] = (r << 16) | (g << 8) | b;
  }
  return rgb;
}

}  // namespace golden_detail

// The text golden: the snapshot rows, then one hex digit per cell for its colour.
inline std::string GoldenText(const Machine& m) {
  const TextPlane& t = m.Core().text;
  std::string out = TextSnapshot(t);
  // Keeps the heading on a line of its own.
  if (!out.empty() && out.back() != '\n') out += '\n';
  out += "-- colours\n";
  for (int r = 1; r <= kTextRows; ++r) {
    // The mask keeps the index inside the 16 digits; colour 12 prints as "c". Rows and columns
    // count from 1.
    for (int c = 1; c <= kTextCols; ++c) out += "0123456789abcdef"[t.At(r, c).colour & 15];
    out += '\n';
  }
  return out;
}

// A directory under the source tree ($RIKORO_SOURCE_DIR, set by the test build).
inline std::string GoldenDir(const std::string& relative) {
  // Without the variable the path is relative to the current directory.
  const char* root = std::getenv("RIKORO_SOURCE_DIR");
  return (std::filesystem::path(root ? root : ".") / relative).string();
}

// "" when the screen matches; otherwise what differs.
inline std::string MatchGolden(const Machine& m, const std::string& dir, const std::string& name) {
  namespace fs = std::filesystem;
  using namespace golden_detail;
  const fs::path txt = fs::path(dir) / (name + ".txt");
  const fs::path png = fs::path(dir) / (name + ".png");
  // The frame has an entry for every pixel, so it lives on the heap rather than the stack.
  const auto composed = std::make_unique<Frame>();
  Frame& frame = *composed;
  ComposeFrame(m.Core().text, m.Core().graphics, frame);
  const std::string text = GoldenText(m);
  const fs::path actual_txt = fs::path(dir) / (name + "-actual.txt");
  const fs::path actual_png = fs::path(dir) / (name + "-actual.png");

  std::string problems;
  if (!fs::exists(txt) || !fs::exists(png)) {
    // Only the missing half is written; a golden that exists is neither replaced nor compared in
    // this run.
    if (!fs::exists(txt)) WriteFile(txt, text);
    if (!fs::exists(png)) {
      fs::create_directories(png.parent_path());
      WritePng(frame, png.string());
    }
    return "golden " + name + " was missing and has been written to " + dir + ": look at it and commit it";
  }
  const std::string want_text = ReadFile(txt);
  if (want_text != text) {
    std::istringstream a(want_text), b(text);
    std::string la, lb;
    int line = 1;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++line;
    problems += "text differs from line " + std::to_string(line) + ": want [" + la + "] got [" + lb + "]; ";
    WriteFile(actual_txt, text);
  }
  int w = 0, h = 0;
  const std::vector<std::uint32_t> want = DecodePng(ReadFile(png), w, h);
  if (w != kScreenW || h != kScreenH) {
    problems += "golden PNG unreadable or not 640x400; ";
  } else {
    int differ = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < kScreenH; ++y) {
      for (int x = 0; x < kScreenW; ++x) {
        // Pixels lie row by row: (10, 2) is entry 2 * 640 + 10 = 1290.
        const std::size_t p = static_cast<std::size_t>(y) * kScreenW + static_cast<std::size_t>(x);
        if (want[p] != PaletteRgb(frame.index[p])) {
          // All differing pixels are counted, but only the first one's place is kept.
          if (differ++ == 0) {
            first_x = x;
            first_y = y;
          }
        }
      }
    }
    if (differ > 0) {
      problems += std::to_string(differ) + " pixels differ, first at (" + std::to_string(first_x) + "," +
                  std::to_string(first_y) + "); ";
    }
  }
  if (!problems.empty()) {
    // Written for a difference in the text alone too, so there is a picture to look at.
    WritePng(frame, actual_png.string());
    return problems + "actual screen written beside the golden as " + name + "-actual.*";
  }
  // A match clears away what an earlier failed run left; trouble in removing it does not fail the
  // check.
  std::error_code ignored;
  fs::remove(actual_txt, ignored);
  fs::remove(actual_png, ignored);
  return "";
}

}  // namespace platform::testing
