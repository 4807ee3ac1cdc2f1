/*
 * Passes port reads and writes to handlers found by port number, and models a converter that gives
 * its value bit by bit. Ad232Command changes the conversion state and Ad232Status reads it, so a
 * caller takes turns between the two.
 */
#include "platform/machine/ports.h"

namespace platform {

std::uint8_t BusIn(PortBus& bus, int port) {
  auto it = bus.devices.find(port);
  // A device with no read handler answers like an absent one.
  if (it == bus.devices.end() || !it->second.in) return 0xFF;
  return it->second.in();
}

void BusOut(PortBus& bus, int port, std::uint8_t value) {
  auto it = bus.devices.find(port);
  if (it != bus.devices.end() && it->second.out) it->second.out(value);
}

void Ad232Command(Ad232& ad, std::uint8_t command, const BoardState& board) {
  const bool dtr = (command & kUsartDtrBit) != 0;
  if (dtr && !(command & kUsartBreakBit)) {
    // DTR on with break off: a new conversion, bit 0 first.
    ad.latched = static_cast<std::uint8_t>(board.ad_value < 0 ? 0 : board.ad_value > 255 ? 255 : board.ad_value);
    ad.bit = 0;
  } else if (dtr && !ad.dtr) {
    // Only a change from off to on counts: command 10 after 8 moves on, a second 10 in a row does
    // not.
    ++ad.bit;  // a clock pulse on DTR
  }
  ad.dtr = dtr;
}

std::uint8_t Ad232Status(const Ad232& ad, const BoardState& board) {
  if (!board.ad_plugged) return kUsartTxReady;  // DSR clear on every bit: reads 255
  // After the eighth bit the answer stays 0, which is DSR set.
  const bool one = ad.bit < 8 && ((ad.latched >> ad.bit) & 1) != 0;
  return one ? kUsartTxReady : static_cast<std::uint8_t>(kUsartTxReady | kUsartDsr);
}

std::uint8_t DigitalInputByte(const BoardState& board) { return board.input_on ? 0xFF : static_cast<std::uint8_t>(0xFF & ~kInputSwitchBit); }

}  // namespace platform
