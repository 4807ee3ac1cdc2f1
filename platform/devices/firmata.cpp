#include "platform/devices/firmata.h"

#include <algorithm>

namespace platform::devices {

using namespace firmata;

namespace {

// Data bytes that follow a command byte (sysex aside).
int DataLength(std::uint8_t command) {
  // Below F0h the low four bits are a channel and must be masked off before comparing; from F0h on
  // the whole byte is the command.
  if (command < 0xF0) {
    switch (command & 0xF0) {
      case kDigitalMessage: case kAnalogMessage: return 2;
      case kReportAnalog: case kReportDigital: return 1;
      default: return 0;
    }
  }
  switch (command) {
    case kSetPinMode: case kSetDigitalPin: case kReportVersion: return 2;
    default: return 0;
  }
}

// Needs a complete message: ParseFirmata calls it only once DataLength's count has arrived, so
// m[1] and m[2] exist for the kinds read here.
void Emit(const Bytes& m, std::vector<FirmataMessage>& out) {
  const std::uint8_t cmd = m[0];
  FirmataMessage msg;
  if ((cmd & 0xF0) == kDigitalMessage) {
    msg.kind = FirmataMessage::Kind::kDigital;
    msg.channel = cmd & 0x0F;
    // Data bytes carry seven bits, so the port's eighth pin travels in the second one: 05h, 01h is
    // 85h.
    msg.value = (m[1] & 0x7F) | (m[2] & 0x01) << 7;
  } else if ((cmd & 0xF0) == kAnalogMessage) {
    msg.kind = FirmataMessage::Kind::kAnalog;
    msg.channel = cmd & 0x0F;
    msg.value = (m[1] & 0x7F) | (m[2] & 0x7F) << 7;
  } else if (cmd == kReportVersion) {
    msg.kind = FirmataMessage::Kind::kVersion;
    msg.value = m[1];
    msg.minor = m[2];
  } else {
    return;  // a command only the host sends
  }
  out.push_back(std::move(msg));
}

void Digital(Bytes& out, int port, int value) {
  out.insert(out.end(), {static_cast<std::uint8_t>(kDigitalMessage | port), static_cast<std::uint8_t>(value & 0x7F),
                         static_cast<std::uint8_t>((value >> 7) & 0x01)});
}

// The value of each port as the outputs want it; -1 for ports without a pin
// of ours. A pulled-up input's bit stays 1: older StandardFirmata switches
// the pull-up on with it, newer ones turn the pin into INPUT_PULLUP.
std::array<int, kPorts> PortValues(const PinMap& pins, std::uint8_t outputs) {
  std::array<int, kPorts> v;
  v.fill(-1);
  for (std::size_t i = 0; i < 8; ++i) {
    const int pin = pins.out[i];
    if (pin / 8 >= kPorts) continue;
    int& port = v[static_cast<std::size_t>(pin / 8)];
    // The first of our pins on a port turns -1 into a real value. Pin 13 is bit 5 of port 1, so
    // switched on alone it gives 20h.
    if (port < 0) port = 0;
    if ((outputs >> i) & 1) port |= 1 << (pin % 8);
  }
  if (pins.in_pullup && pins.in / 8 < kPorts) {
    int& port = v[static_cast<std::size_t>(pins.in / 8)];
    port = (port < 0 ? 0 : port) | 1 << (pins.in % 8);
  }
  return v;
}

void SendPorts(FirmataBoard& b, Bytes& out, bool all) {
  const auto want = PortValues(b.pins, b.outputs);
  for (std::size_t p = 0; p < want.size(); ++p) {
    // Skips ports without our pins and, unless `all` is set, ports whose value was already sent.
    if (want[p] < 0 || (!all && want[p] == b.sent[p])) continue;
    Digital(out, static_cast<int>(p), want[p]);
    b.sent[p] = want[p];
  }
}

void SetUp(FirmataBoard& b, Bytes& out) {
  const auto mode = [&](int pin, std::uint8_t m) {
    out.insert(out.end(), {kSetPinMode, static_cast<std::uint8_t>(pin & 0x7F), m});
  };
  for (int pin : b.pins.out) mode(pin, kModeOutput);
  mode(b.pins.in, kModeInput);
  // A session before may have left the analog pin digital: it reports
  // only in analog mode.
  if (b.pins.ad_pin >= 0) mode(b.pins.ad_pin, kModeAnalog);
  b.sent.fill(-1);
  SendPorts(b, out, true);  // outputs as they are, the pull-up on
  out.insert(out.end(), {static_cast<std::uint8_t>(kReportDigital | ((b.pins.in / 8) & 0x0F)), 1});
  if (b.pins.ad >= 0) out.insert(out.end(), {static_cast<std::uint8_t>(kReportAnalog | (b.pins.ad & 0x0F)), 1});
  b.set_up = true;
  b.input_seen = false;
  b.analog_seen = false;
}

}  // namespace

void ParseFirmata(FirmataParser& p, std::span<const std::uint8_t> in, std::vector<FirmataMessage>& out) {
  for (const std::uint8_t byte : in) {
    if (p.in_sysex) {
      if (byte == kEndSysex) {
        FirmataMessage msg;
        msg.kind = FirmataMessage::Kind::kSysex;
        msg.sysex = std::move(p.pending);
        out.push_back(std::move(msg));
        p.pending.clear();
        p.in_sysex = false;
        continue;
      }
      if (!(byte & 0x80)) {
        // Data beyond 256 bytes is dropped, but the message still ends normally and is delivered
        // cut short.
        if (p.pending.size() < 256) p.pending.push_back(byte);
        continue;
      }
      // No continue here: the same byte goes on below as the start of its own command.
      p.in_sysex = false;  // a new command cuts the sysex short
      p.pending.clear();
    }
    if (byte == kStartSysex) {
      p.in_sysex = true;
      p.pending.clear();
      continue;
    }
    if (byte & 0x80) {
      // A command byte replaces an unfinished message. Since `pending` is emptied after each
      // complete one, data bytes need a new command byte every time.
      p.pending.assign(1, byte);
    } else if (p.pending.empty()) {
      continue;  // a data byte without its command
    } else {
      p.pending.push_back(byte);
    }
    // Commands without data are complete at once; Emit ignores them, and clearing keeps them from
    // collecting what follows.
    if (static_cast<int>(p.pending.size()) == 1 + DataLength(p.pending[0])) {
      Emit(p.pending, out);
      p.pending.clear();
    }
  }
}

void FirmataHello(FirmataBoard& b, Bytes& out, bool all_off) {
  const PinMap pins = b.pins;
  const std::uint8_t outputs = b.outputs;
  const int resets = b.resets;
  b = FirmataBoard{};
  b.pins = pins;
  b.outputs = outputs;
  b.resets = resets;
  b.sent.fill(-1);
  if (all_off) {
    const Bytes off = FirmataAllOff(pins);
    out.insert(out.end(), off.begin(), off.end());
  }
  out.insert(out.end(), {kReportVersion, kStartSysex, kReportFirmware, kEndSysex});
  b.asked_version = b.asked_name = true;
}

namespace {

// A version or a name after the set-up that nobody asked for: the board has
// started again, with its pins at their defaults.
void StartedAgain(FirmataBoard& b) {
  ++b.resets;
  b.set_up = false;
  b.version_seen = b.name_seen = false;
  b.input_seen = b.analog_seen = false;
}

// The name report: F0 79 major minor, then the name in 7-bit pairs, F7.
void TakeName(FirmataBoard& b, const Bytes& sysex) {
  b.name_seen = true;
  b.name_major = sysex.size() >= 3 ? sysex[1] : 0;
  b.firmware.clear();
  for (std::size_t i = 3; i + 1 < sysex.size(); i += 2)
    b.firmware += static_cast<char>((sysex[i] & 0x7F) | (sysex[i + 1] & 0x01) << 7);
}

}  // namespace

bool FirmataReceive(FirmataBoard& b, std::span<const std::uint8_t> in, Bytes& out) {
  std::vector<FirmataMessage> messages;
  ParseFirmata(b.parser, in, messages);
  const bool was = FirmataConnected(b);
  const bool input_was = FirmataInputOn(b);
  const int analog_was = b.analog;
  for (const FirmataMessage& m : messages) {
    switch (m.kind) {
      case FirmataMessage::Kind::kVersion:
        if (b.set_up && b.asked_version) {
          b.asked_version = false;  // the answer to the hello, after the board's own announcement
          break;
        }
        // Before the set-up a version may be the answer or the board's own
        // announcement: the query stays open until the reports come.
        if (b.set_up) StartedAgain(b);
        b.version_seen = true;
        b.major = m.value;
        b.minor = m.minor;
        break;
      case FirmataMessage::Kind::kDigital:
        if (b.set_up && m.channel == b.pins.in / 8) {
          b.input_high = (m.value >> (b.pins.in % 8)) & 1;
          b.input_seen = true;
        }
        break;
      case FirmataMessage::Kind::kAnalog:
        if (b.set_up && m.channel == b.pins.ad) {
          b.analog = m.value & 0x3FF;
          b.analog_seen = true;
        }
        break;
      case FirmataMessage::Kind::kSysex:
        if (m.sysex.empty() || m.sysex.front() != kReportFirmware) break;  // anything else: not needed
        if (b.set_up && b.asked_name) {
          b.asked_name = false;
          break;
        }
        if (b.set_up) StartedAgain(b);
        TakeName(b, m.sysex);
        break;
    }
    // Random bytes on the line are no board: protocol 2 in both reports.
    if (!b.set_up && b.version_seen && b.name_seen && b.major == 2 && b.name_major == 2) SetUp(b, out);
  }
  return FirmataConnected(b) != was || FirmataInputOn(b) != input_was || b.analog != analog_was;
}

void FirmataQueriesSettled(FirmataBoard& b) { b.asked_version = b.asked_name = false; }

int FirmataAdValue(const FirmataBoard& b) { return std::min(b.analog / 4, 254); }

void FirmataSetOutputs(FirmataBoard& b, std::uint8_t outputs, Bytes& out) {
  // Stored even before the set-up, which then sends the latest value.
  b.outputs = outputs;
  if (b.set_up) SendPorts(b, out, false);
}

bool FirmataConnected(const FirmataBoard& b) {
  // A negative `ad` means no analog pin, so no reading is waited for.
  return b.set_up && b.input_seen && (b.pins.ad < 0 || b.analog_seen);
}

// With the pull-up, a low pin means on; without it, a high one does.
bool FirmataInputOn(const FirmataBoard& b) { return b.input_high != b.pins.in_pullup; }

// Needs only the pin map, not the board's state, so it cannot skip a port as already sent. A
// pulled-up input keeps its 1 bit.
Bytes FirmataAllOff(const PinMap& pins) {
  Bytes out;
  const auto values = PortValues(pins, 0);
  for (std::size_t p = 0; p < values.size(); ++p)
    if (values[p] >= 0) Digital(out, static_cast<int>(p), values[p]);
  return out;
}

}  // namespace platform::devices
