/*
 * Builds the table that ties a device's pins to the outputs, the input and the analog channel. Two
 * functions supply built-in tables, and ParsePinMap edits a copy of one from the items in the
 * setting text. It splits the text at blanks, applies the items from left to right so that a later
 * one wins, and checks for pin clashes once at the end. A failure returns nullopt with the reason
 * in `error`, and the caller's table is untouched.
 */
#include "platform/devices/pin_map.h"

#include <charconv>
#include <set>
#include <vector>

namespace platform::devices {

PinMap UnoPins() {
  PinMap p;
  p.out = {2, 3, 4, 5, 6, 7, 8, 9};
  p.in = 10;
  p.ad = 0;
  return p;
}

PinMap RaspberryPiPins() {
  PinMap p;
  p.out = {17, 27, 22, 5, 6, 13, 19, 26};
  p.in = 21;
  p.ad = -1;
  return p;
}

namespace {

// from_chars must consume the whole text, so "" and "12x" give nullopt just as 128 does.
std::optional<int> Number(std::string_view s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size() || v < 0 || v > 127) return std::nullopt;
  return v;
}

// Keeps empty parts: "2,,3" gives three, and "" gives one empty part. ParsePinMap skips empty
// items between blanks, while Number refuses an empty pin.
std::vector<std::string_view> Split(std::string_view s, char by) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t at = s.find(by, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

std::optional<PinMap> ParsePinMap(std::string_view text, PinMap p, bool analog, std::string& error) {
  for (std::string_view item : Split(text, ' ')) {
    if (item.empty()) continue;
    const std::size_t eq = item.find('=');
    const std::string_view key = item.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1);
    const auto bad = [&](const char* why) {
      error = "RIKORO_PINS: \"" + std::string(item) + "\": " + why;
      return std::nullopt;
    };
    if (key == "out") {
      const auto pins = Split(value, ',');
      if (pins.size() != 8) return bad("out= takes eight pins");
      for (std::size_t i = 0; i < 8; ++i) {
        const auto n = Number(pins[i]);
        if (!n) return bad("not a pin number");
        p.out[i] = *n;
      }
    } else if (key == "in") {
      std::string_view pin = value;
      // An in= item sets the pull-up anew, so "in=7:pullup in=8" ends with it off.
      p.in_pullup = false;
      if (const std::size_t colon = value.find(':'); colon != std::string_view::npos) {
        if (value.substr(colon + 1) != "pullup") return bad("the only input option is :pullup");
        pin = value.substr(0, colon);
        p.in_pullup = true;
      }
      const auto n = Number(pin);
      if (!n) return bad("not a pin number");
      p.in = *n;
    } else if (key == "ad") {
      if (!analog) return bad("this device has no A/D input");
      if (value == "none") {
        p.ad = -1;
      } else {
        // A letter must come before the number: "A3" gives channel 3, while "3" and "A" alone are
        // refused.
        const auto n = value.size() > 1 && (value[0] == 'A' || value[0] == 'a') ? Number(value.substr(1)) : std::nullopt;
        if (!n || *n > 15) return bad("the analog pin is A0 to A15, or none");
        p.ad = *n;
      }
    } else {
      return bad("the items are out=, in= and ad=");
    }
  }
  // Checked after all items, because a new pin can clash with a default that was kept: on the Uno,
  // "in=5" alone fails since output 4 is still on pin 5.
  std::set<int> used(p.out.begin(), p.out.end());
  if (used.size() != 8 || used.count(p.in)) {
    error = "RIKORO_PINS: every output and the input need a pin of their own";
    return std::nullopt;
  }
  return p;
}

}  // namespace platform::devices
