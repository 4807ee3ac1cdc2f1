#pragma once
// The interface's I/O ports and their bits: the one list the machine's bus
// and the programs that drive the ports share.
#include <cstdint>

namespace platform {

inline constexpr int kPortOutputs = 0x40;  // eight outputs, output n on bit n-1
inline constexpr int kPortInput = 0x42;    // the digital input switch
inline constexpr int kPort8251 = 0x32;     // the 8251, whose lines work the AD232 converter
inline constexpr int kPortDisplay = 0x60;  // display status

// Port 42h: the switch is bit 2; the other bits read 1 like an open bus.
inline constexpr std::uint8_t kInputSwitchBit = 0x04;

// 8251 command bits and the command words the converter is worked with.
inline constexpr std::uint8_t kUsartDtrBit = 0x02;
inline constexpr std::uint8_t kUsartBreakBit = 0x08;
inline constexpr std::uint8_t kUsartRest = 0;                                // all lines off
inline constexpr std::uint8_t kUsartDtr = kUsartDtrBit;                      // DTR on
inline constexpr std::uint8_t kUsartBreak = kUsartBreakBit;                  // send break, DTR off
inline constexpr std::uint8_t kUsartDtrBreak = kUsartDtrBit | kUsartBreakBit;  // DTR on and send break

// 8251 status bits.
inline constexpr std::uint8_t kUsartTxReady = 0x05;  // TxRDY and TxEMPTY: the transmitter is idle
inline constexpr std::uint8_t kUsartDsr = 0x80;

// Port 60h status bits.
inline constexpr std::uint8_t kDisplayFifoEmpty = 0x04;
inline constexpr std::uint8_t kDisplayRetrace = 0x20;

}  // namespace platform
