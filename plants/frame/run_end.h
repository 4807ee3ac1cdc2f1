#pragma once
// How a simulator run ends: the message box of refusals and accidents, the
// end of a run, the return to the trainer, and the door plant's restart.
#include <string>
#include <string_view>

#include "plants/frame/plant.h"
#include "platform/machine/machine.h"

namespace plants {

// Thrown by a plant update to start the run again from the drawing, without
// reading the hand-over file (PLANT2 after 999 people updates).
struct RestartRun {};

// The red box with the message, a wait for a key, then ReturnToTrainer.
[[noreturn]] void ShowMessageBox(platform::Machine& m, std::string_view sjis_message);
// A step the plant does not take: "refused <what>" on the trace, then the box.
[[noreturn]] void Refuse(platform::Machine& m, const std::string& what, std::string_view sjis_message);
// The falling accident tones, then the message box.
[[noreturn]] void Accident(platform::Machine& m, std::string_view sjis_message);
// "プログラム終了" at the current step, a second's pause, outputs off, back.
[[noreturn]] void EndSimulatorRun(Plant& p, platform::Machine& m);
// Clears the screen, says so, and starts the trainer "rikoro".
[[noreturn]] void ReturnToTrainer(platform::Machine& m);

}  // namespace plants
