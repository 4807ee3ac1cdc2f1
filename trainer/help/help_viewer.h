#pragma once
// The help viewer's page choice.
#include <string>

#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

// The help tag for the open command (LastCommand), or on the main screen,
// where the log has emptied LastCommand, for the command recorded last.
std::string HelpTag(const Trainer& t);

// The help viewer (HELP): leaves through platform::Restart.
void HelpViewer(Trainer& t, platform::Machine& m);
