#pragma once
// The Firmata protocol as the kit speaks it to a StandardFirmata board, on
// bytes alone: no I/O here, so a serial line, a pty or a browser's serial
// port can carry it. The host keeps a FirmataBoard; what arrives goes into
// FirmataReceive, and every call appends the bytes to send to `out`.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/devices/pin_map.h"

namespace platform::devices {

using Bytes = std::vector<std::uint8_t>;

namespace firmata {
inline constexpr std::uint8_t kDigitalMessage = 0x90;  // | port, 7 bits, 1 bit
inline constexpr std::uint8_t kAnalogMessage = 0xE0;   // | channel, 7 bits, 7 bits
inline constexpr std::uint8_t kReportAnalog = 0xC0;    // | channel, on
inline constexpr std::uint8_t kReportDigital = 0xD0;   // | port, on
inline constexpr std::uint8_t kStartSysex = 0xF0;
inline constexpr std::uint8_t kSetPinMode = 0xF4;      // pin, mode
inline constexpr std::uint8_t kSetDigitalPin = 0xF5;   // pin, value
inline constexpr std::uint8_t kEndSysex = 0xF7;
inline constexpr std::uint8_t kReportVersion = 0xF9;   // major, minor
inline constexpr std::uint8_t kSystemReset = 0xFF;
inline constexpr std::uint8_t kReportFirmware = 0x79;  // sysex: major, minor, name
inline constexpr std::uint8_t kModeInput = 0;
inline constexpr std::uint8_t kModeOutput = 1;
inline constexpr std::uint8_t kModeAnalog = 2;
inline constexpr int kPorts = 16;
}  // namespace firmata

// One message read off the line.
struct FirmataMessage {
  enum class Kind { kVersion, kDigital, kAnalog, kSysex };
  Kind kind = Kind::kVersion;
  int channel = 0;  // port (digital), channel (analog)
  int value = 0;    // 8 pin bits, 14-bit reading, or the major version
  int minor = 0;
  Bytes sysex;      // the bytes between F0 and F7
};

// Splits a byte stream into messages; bytes that belong to none are skipped.
struct FirmataParser {
  Bytes pending;
  bool in_sysex = false;
};
void ParseFirmata(FirmataParser& p, std::span<const std::uint8_t> in, std::vector<FirmataMessage>& out);

// What the host knows of the board.
struct FirmataBoard {
  PinMap pins;
  FirmataParser parser;
  int major = 0, minor = 0;  // the version it answered; 0 before
  bool version_seen = false; // a version report since the hello (or the board's start)
  bool name_seen = false;    // the firmware's name report, likewise
  int name_major = 0;        // the protocol major the name report gave
  std::string firmware;      // the firmware's name ("StandardFirmata.ino")
  // Queries of the hello not yet answered: an answer is no restart.
  bool asked_version = false, asked_name = false;
  bool set_up = false;       // pin modes and reports sent
  bool input_seen = false;   // the input's port has been reported since the set-up
  bool analog_seen = false;  // the analog channel has been reported since the set-up
  bool input_high = false;   // the input pin's last reported level
  int analog = 0;            // the channel's last report, 10 bits
  std::uint8_t outputs = 0;  // port 40h's byte
  std::array<int, firmata::kPorts> sent{};  // port values last sent; -1 = none
  int resets = 0;            // times the board announced itself again after the set-up
};

// Starts over on a fresh line: forgets the board's state, asks its version
// and its firmware's name; `all_off` first sends every output LOW, before
// any answer (a board left lit by a kit that was killed goes dark even if
// it never answers).
void FirmataHello(FirmataBoard& b, Bytes& out, bool all_off = false);
// Takes in received bytes. Once the board has given a version of protocol 2
// and its firmware's name, the set-up goes out, once; a version or name
// announced unasked after it is the board starting again, and the set-up
// follows again. Returns true when anything the kit sees changed.
bool FirmataReceive(FirmataBoard& b, std::span<const std::uint8_t> in, Bytes& out);
// The hello's queries are over: a version or name from now on is unasked.
void FirmataQueriesSettled(FirmataBoard& b);
// Port 40h's byte: digital messages for the ports whose pins it changes.
void FirmataSetOutputs(FirmataBoard& b, std::uint8_t outputs, Bytes& out);
// The A/D value as port 32h reads it: 0-5 V is 0-254. The 10-bit reading is
// divided by 4 and 255 is never reached, since the converter's 255 means
// "no converter".
int FirmataAdValue(const FirmataBoard& b);
// Answered, set up, input and analog pin reported once.
bool FirmataConnected(const FirmataBoard& b);
// The input as the kit reads it: ON = high, or low with :pullup.
bool FirmataInputOn(const FirmataBoard& b);
// Every output LOW, whatever the host believed it had sent.
Bytes FirmataAllOff(const PinMap& pins);

}  // namespace platform::devices
