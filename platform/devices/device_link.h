#pragma once
// How a real device behind the ports (RIKORO_IO) answers: the device knows
// it, the machine shows it on the board panel.

namespace platform {

enum class DeviceLink {
  kLive,       // answering: its input and A/D value are the kit's
  kWaiting,    // opened, the handshake not done yet
  kNoAnswer,   // opened, but it does not answer
  kUnplugged,  // the line cannot be opened or went away
};

// Why a real device is not there, for the board panel.
enum class DeviceTrouble {
  kNone,
  kCannotOpen,  // no such device, no permission, no GPIO chip or lines
  kBusy,        // another program (another kit) has it
};

}  // namespace platform
