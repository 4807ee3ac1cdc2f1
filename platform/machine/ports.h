#pragma once
// The I/O bus: 40h outputs, 42h digital input, 32h 8251 with the AD232,
// 60h display status. Unknown ports read FFh and ignore writes.
#include <cstdint>
#include <functional>
#include <map>

#include "platform/machine/backend.h"
#include "platform/machine/io_ports.h"

namespace platform {

struct PortDevice {
  std::function<std::uint8_t()> in;
  std::function<void(std::uint8_t)> out;
};

struct PortBus {
  std::map<int, PortDevice> devices;
};

std::uint8_t BusIn(PortBus& bus, int port);
void BusOut(PortBus& bus, int port, std::uint8_t value);

// The AD232 as the 8251's control lines see it: a write with DTR on and
// break off starts a conversion (the value is latched, bit 0 is on DSR);
// each later rising edge of DTR moves to the next bit, least significant
// first. DSR clear stands for a 1 bit. Unplugged, DSR always reads clear.
struct Ad232 {
  bool dtr = false;
  int bit = 0;
  std::uint8_t latched = 0;
};
void Ad232Command(Ad232& ad, std::uint8_t command, const BoardState& board);
std::uint8_t Ad232Status(const Ad232& ad, const BoardState& board);

// Port 42h: bit 2 is the switch; the other bits read 1 like an open bus.
std::uint8_t DigitalInputByte(const BoardState& board);

}  // namespace platform
