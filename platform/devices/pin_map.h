#pragma once
// Which pins of a real device stand for outputs 1-8, the digital input and
// the A/D value: the setting RIKORO_PINS, e.g. "out=2,3,4,5,6,7,8,9 in=10 ad=A0".
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace platform::devices {

struct PinMap {
  std::array<int, 8> out{};  // pin (Firmata) or line offset (GPIO) of outputs 1..8
  int in = 0;
  bool in_pullup = false;    // a switch to ground: a low pin reads as ON
  int ad = -1;               // analog channel (A0 = 0); -1: no converter
};

// An Arduino Uno with StandardFirmata: D2-D9 out, D10 in, A0.
PinMap UnoPins();
// A Raspberry Pi's header (BCM line offsets of gpiochip0): outputs on the
// odd pins 11, 13, 15, 29, 31, 33, 35, 37, the input on pin 40 beside GND.
PinMap RaspberryPiPins();

// Items in `text` change `defaults`; "" keeps them. nullopt with `error` set
// when an item cannot be read. `analog` says whether ad= is allowed.
std::optional<PinMap> ParsePinMap(std::string_view text, PinMap defaults, bool analog, std::string& error);

}  // namespace platform::devices
