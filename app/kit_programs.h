#pragma once
// The five programs of the kit, by the names the host starts them by.
#include <map>
#include <string>

#include "platform/program_host.h"

std::map<std::string, platform::ProgramEntry> KitPrograms();

// The program a command name starts: plant1..plant4 (any case) start that
// simulator, every other name the trainer.
std::string ProgramOfCommand(const std::string& argv0);
