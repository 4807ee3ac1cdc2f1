/*
 * Turns the pin setting into a checked PinMap. ParsePinMap splits the text into key=value items,
 * picks the board with LayoutOf, lays the given items over the default map and then tests the
 * result against that board's pins. The order matters: the board must be known before pin names
 * such as A3 can be read, and the A/D pin must be settled before the outputs and the input are
 * compared with it. A failure fills in the error and returns nullopt.
 */
#include "platform/devices/pin_map.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

namespace platform::devices {

PinMap UnoPins() {
  PinMap p;
  p.out = {2, 3, 4, 5, 6, 7, 8, 9};
  p.in = 10;
  p.ad = 0;
  p.ad_pin = 14;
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

std::vector<int> Range(int first, int last) {
  std::vector<int> v;
  for (int p = first; p <= last; ++p) v.push_back(p);
  return v;
}

// Reads the entire text as a number from 0 to 127; "", "-1", "5x" and "128" give nullopt. The end
// check refuses trailing characters, since from_chars stops quietly at the first one it cannot
// use.
std::optional<int> Number(std::string_view s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || v < 0 || v > 127) return std::nullopt;
  return v;
}

// Empty parts are kept, so "2,,3" gives three parts and "" gives one. ParsePinMap skips the empty
// ones between blanks, while an empty pin in out= fails in Number.
std::vector<std::string_view> Split(std::string_view s, char by) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t at = s.find(by, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// "A3" (the analog pin by its name) or a pin number.
std::optional<int> Pin(std::string_view s, const BoardLayout& board) {
  // On a Mega A3 is 54 + 3 = 57. Where analog_first is negative, as on the Pi, names with A are
  // refused.
  if (!s.empty() && (s[0] == 'A' || s[0] == 'a')) {
    const auto n = Number(s.substr(1));
    if (!n || board.analog_first < 0 || *n >= board.analog_count) return std::nullopt;
    return board.analog_first + *n;
  }
  return Number(s);
}

bool Has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

}  // namespace

std::optional<BoardLayout> LayoutOf(std::string_view key, bool firmata) {
  BoardLayout b;
  b.key = std::string(key);
  if (firmata) {
    b.serial = {0, 1};  // the USB serial line StandardFirmata speaks on
    if (key == "uno") {
      b.pins = Range(2, 19);
      b.pins_text = "D2-D13, A0-A5";
      b.analog_first = 14;
      b.analog_count = 6;
    } else if (key == "nano") {
      b.pins = Range(2, 19);  // A6 and A7 are analog inputs only
      b.pins_text = "D2-D13, A0-A5 (A6, A7 analog only)";
      b.analog_first = 14;
      // Counts A6 and A7, so ad=A7 is accepted as pin 21, though pins ends at 19 and keeps both
      // from out= and in=.
      b.analog_count = 8;
    } else if (key == "mega") {
      b.pins = Range(2, 69);
      b.pins_text = "D2-D53, A0-A15";
      b.analog_first = 54;
      b.analog_count = 16;
    } else {
      return std::nullopt;
    }
    return b;
  }
  if (key != "pi") return std::nullopt;
  b.pins = Range(2, 27);
  b.serial = {14, 15};  // the header's UART (the serial console)
  b.pins_text = "GPIO2-GPIO27";
  return b;
}

std::optional<PinMap> ParsePinMap(std::string_view text, bool firmata, std::string& error) {
  const auto fail = [&](const std::string& why) {
    error = "RIKORO_PINS: " + why;
    return std::nullopt;
  };
  std::map<std::string, std::string_view, std::less<>> items;
  for (std::string_view item : Split(text, ' ')) {
    if (item.empty()) continue;
    const std::size_t eq = item.find('=');
    const std::string key(item.substr(0, eq));
    if (key != "out" && key != "in" && key != "ad" && key != "board")
      return fail("\"" + std::string(item) + "\": the items are board=, out=, in= and ad=");
    // An item without "=" gets an empty value; emplace refuses a key that is already there, which
    // is how a repeat is noticed.
    if (!items.emplace(key, eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1)).second)
      return fail(key + "= is given twice");
  }
  const auto value = [&](const char* key) -> std::optional<std::string_view> {
    const auto it = items.find(key);
    if (it == items.end()) return std::nullopt;
    return it->second;
  };
  const std::string board_key(value("board").value_or(firmata ? "uno" : "pi"));
  const auto board = LayoutOf(board_key, firmata);
  if (!board) return fail("\"board=" + board_key + "\": the boards are " + (firmata ? "uno, nano and mega" : "pi"));
  PinMap p = firmata ? UnoPins() : RaspberryPiPins();
  // Looks the value up again to quote it, so key must be one that was given.
  const auto bad = [&](const char* key, const char* why) {
    return fail("\"" + std::string(key) + "=" + std::string(*value(key)) + "\": " + why);
  };
  if (const auto ad = value("ad")) {
    if (!firmata) return bad("ad", "this device has no A/D input");
    if (*ad == "none") {
      p.ad = -1;
    } else {
      // The letter is required here because Pin also takes bare numbers: ad=5 on an Uno would
      // become channel 5 - 14 = -9.
      const auto pin = ad->size() > 1 && (ad->front() == 'A' || ad->front() == 'a') ? Pin(*ad, *board) : std::nullopt;
      if (!pin) return fail("\"ad=" + std::string(*ad) + "\": the analog pin is A0 to A" +
                            std::to_string(board->analog_count - 1) + " on the " + board->key + ", or none");
      p.ad = *pin - board->analog_first;
    }
  }
  // Worked out even without ad=, because the default map holds the Uno's pin 14; on a Mega channel
  // 0 is pin 54.
  p.ad_pin = p.ad < 0 ? -1 : board->analog_first + p.ad;
  if (const auto out = value("out")) {
    const auto pins = Split(*out, ',');
    if (pins.size() != 8) return bad("out", "out= takes eight pins");
    for (std::size_t i = 0; i < 8; ++i) {
      const auto n = Pin(pins[i], *board);
      if (!n) return bad("out", "not a pin number");
      p.out[i] = *n;
    }
  }
  if (const auto in = value("in")) {
    std::string_view pin = *in;
    p.in_pullup = false;
    if (const std::size_t colon = in->find(':'); colon != std::string_view::npos) {
      if (in->substr(colon + 1) != "pullup") return bad("in", "the only input option is :pullup");
      pin = in->substr(0, colon);
      p.in_pullup = true;
    }
    const auto n = Pin(pin, *board);
    if (!n) return bad("in", "not a pin number");
    p.in = *n;
  }
  // Each pin of ours must be one the board has, not its serial line, not the A/D pin.
  std::vector<int> ours(p.out.begin(), p.out.end());
  ours.push_back(p.in);
  const auto name = [&](int pin) {
    if (!firmata) return "GPIO" + std::to_string(pin);
    if (board->analog_first >= 0 && pin >= board->analog_first && pin < board->analog_first + board->analog_count)
      return "A" + std::to_string(pin - board->analog_first) + " (pin " + std::to_string(pin) + ")";
    return "D" + std::to_string(pin);
  };
  // The serial test is needed beside the pins test because the Pi's 14 and 15 are also in its pins
  // list and would otherwise pass. An ad_pin of -1 matches nothing, as Number gives no negative
  // pins.
  for (const int pin : ours) {
    if (Has(board->serial, pin)) return fail(name(pin) + " carries the serial line; the " + board->key + "'s pins are " + board->pins_text);
    if (pin == p.ad_pin) return fail(name(pin) + " is the A/D input (ad=); it cannot be an output or the input too");
    if (!Has(board->pins, pin)) return fail(name(pin) + ": the " + board->key + " has no such pin; its pins are " + board->pins_text);
  }
  // A set drops repeats, so nine pins with one used twice leave eight.
  if (std::set<int>(ours.begin(), ours.end()).size() != ours.size())
    return fail("every output and the input need a pin of their own");
  return p;
}

}  // namespace platform::devices
