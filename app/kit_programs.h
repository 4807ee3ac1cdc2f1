#pragma once
// The nine programs of the kit, by the names the host starts them by.
#include <cstddef>
#include <map>
#include <string>

#include "platform/machine/program_host.h"

// Called when simulator PLANTn starts the trainer at the end of its run,
// with the trace line where the simulator began (a tool beside the kit may
// show what the run did).
using AfterPlantRun = void (*)(platform::Machine& m, int plant, std::size_t trace_from);

std::map<std::string, platform::ProgramEntry> KitPrograms(AfterPlantRun after_plant = nullptr);

// The program a command name starts: plant1..plant8 (any case) start that
// simulator, every other name the trainer.
std::string ProgramOfCommand(const std::string& argv0);
