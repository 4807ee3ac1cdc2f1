// The real device behind the ports: opening it, taking its reports onto
// the board, and switching it off at the end.
#include <chrono>
#include <iostream>

#include "platform/machine/kit_end.h"
#include "platform/machine/machine_internal.h"

namespace platform::internal {

namespace {
constexpr auto kPollEvery = std::chrono::microseconds(500);
}  // namespace

void AttachIoDevice(MachineCore& c) {
  c.device = devices::OpenIoDevice(Env(c, "RIKORO_IO"), Env(c, "RIKORO_PINS"), [] { return PendingEndSignal() != 0; });
  if (c.device) {
    c.device_signals = devices::SignalOff(c.device.get());
    MachineCore* core = &c;
    c.all_off.push_back([core] { core->device->AllOff(); });
    c.board.device = c.device->Name();
    PollDevice(c, true);
  }
}

void PollDevice(MachineCore& c, bool now) {
  if (!c.device) return;
  const auto t = std::chrono::steady_clock::now();
  if (!now && t - c.device_polled < kPollEvery) return;
  c.device_polled = t;
  c.device->Poll();
  // Told at once, as well as in the summary when the kit ends.
  if (const std::string news = c.device->TakeNews(); !news.empty())
    std::cerr << "rikoro: " << c.device->Name() << ": " << news << "\n";
  const devices::Readings r = c.device->Read();
  BoardState b = c.board;
  b.link = r.link;
  b.trouble = r.trouble;
  if (r.link == DeviceLink::kLive) {
    b.input_on = r.input_on;
    b.ad_plugged = r.ad.has_value();
    if (r.ad) b.ad_value = *r.ad;
  }
  if (!(b == c.board)) {
    c.board = b;
    c.dirty = true;
    NoteBoard(c);
  }
}

void EndDevice(MachineCore& c) {
  if (!c.device) return;
  c.device->AllOff();
  if (const std::string trouble = c.device->Trouble(); !trouble.empty())
    std::cerr << "rikoro: " << c.device->Name() << ": " << trouble << "\n";
}

}  // namespace platform::internal
