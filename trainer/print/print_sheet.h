#pragma once
// The printed program sheet: a frame of PC-98 ruled-line characters around
// the print date, the print time, the program name and the 20 steps.
#include <string>

#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

// Frame pieces, 16 double-byte characters each.
const std::string& FrameTop();
const std::string& FrameSide();
const std::string& FrameSeparator();
const std::string& FrameBottom();

// Sends the whole sheet, from the printer set-up to the bottom edge.
void SendSheet(const Trainer& t, platform::Machine& m);
