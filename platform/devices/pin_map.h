#pragma once
// Which pins of a real device stand for outputs 1-8, the digital input and
// the A/D value: the setting RIKORO_PINS, e.g. "out=2,3,4,5,6,7,8,9 in=10 ad=A0",
// checked against the pins the board has (board=uno, the default for Firmata).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::devices {

struct PinMap {
  std::array<int, 8> out{};  // pin (Firmata) or line offset (GPIO) of outputs 1..8
  int in = 0;
  bool in_pullup = false;    // a switch to ground: a low pin reads as ON
  int ad = -1;               // analog channel (A0 = 0); -1: no converter
  int ad_pin = -1;           // the analog channel's pin number (an Uno's A0 is pin 14)
};

// The pins a board has, as RIKORO_PINS's board= key names it.
struct BoardLayout {
  std::string key;          // "uno"
  std::string pins_text;    // "D2-D13, A0-A5": for messages
  std::vector<int> pins;    // those that can be an output or the input
  std::vector<int> serial;  // the line the kit talks to the board on: never a pin of ours
  int analog_first = -1;    // pin number of A0; -1: no analog pins
  int analog_count = 0;
};

// An Arduino Uno with StandardFirmata: D2-D9 out, D10 in, A0.
PinMap UnoPins();
// A Raspberry Pi's header (BCM line offsets of gpiochip0): outputs on the
// odd pins 11, 13, 15, 29, 31, 33, 35, 37, the input on pin 40 beside GND.
PinMap RaspberryPiPins();

// board= uno, nano, mega (Firmata) or pi (GPIO); nullopt for another key.
std::optional<BoardLayout> LayoutOf(std::string_view key, bool firmata);

// Items in `text` change the defaults (UnoPins for Firmata, RaspberryPiPins
// for GPIO); "" keeps them. nullopt with `error` set when an item cannot be
// read, a key comes twice, or a pin is one the board lacks, a serial pin,
// the A/D pin, or taken twice.
std::optional<PinMap> ParsePinMap(std::string_view text, bool firmata, std::string& error);

}  // namespace platform::devices
