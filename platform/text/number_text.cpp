#include "platform/text/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Strips trailing zeros (and a trailing point) from a digit string.
std::string TrimZeros(std::string s) {
  if (s.find('.') == std::string::npos) return s;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

std::string NumberText(double value) {
  // Single precision, as the old BASIC kept its numbers.
  const float f = static_cast<float>(value);
  if (f == 0.0f || !std::isfinite(f)) return " 0 ";
  const char sign = f < 0 ? '-' : ' ';
  const double a = std::fabs(static_cast<double>(f));

  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6e", a);  // 7 significant digits
  std::string s(buf);
  const auto e = s.find('e');
  const int exponent = std::atoi(s.c_str() + e + 1);
  std::string body;
  if (exponent >= 7 || exponent < -2) {
    std::string mantissa = TrimZeros(s.substr(0, e));
    char ex[16];
    std::snprintf(ex, sizeof ex, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    body = mantissa + ex;
  } else {
    std::snprintf(buf, sizeof buf, "%.*f", 6 - exponent, a);
    body = TrimZeros(buf);
    if (body.rfind("0.", 0) == 0) body.erase(0, 1);  // no leading zero: " .5 "
  }
  return std::string(1, sign) + body + " ";
}
