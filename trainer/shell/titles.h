#pragma once
// The title screens' texts, each written at column 15.
#include <string>

#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

const std::string& TitleBanner();
const std::string& StartVersionLine();
const std::string& EndVersionLine();
// 53 columns framed by "★".
const std::string& TitleClosingLine();

// The start and end title screens and the option help (-H).
void ShowStartTitle(Trainer& t, platform::Machine& m);
void ShowEndTitle(Trainer& t, platform::Machine& m);
void ShowOptionHelp(Trainer& t, platform::Machine& m);
