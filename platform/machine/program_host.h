#pragma once
// The program host: runs the five programs in one process on one machine.
// A program ends by platform::StartProgramRequest (the host starts the
// named program with a fresh state) or platform::EndProgramRequest.
#include <functional>
#include <map>
#include <string>

#include "platform/machine/machine.h"

namespace platform {

using ProgramEntry = std::function<void(Machine&)>;
// Program names are upper case ("RIKORO", "PLANT1"); a start request is
// matched without regard to case and to a ".EXE" ending. Returns the exit
// status. An unknown name at a start request ends the host with status 1.
int RunHost(Machine& m, const std::string& first, const std::map<std::string, ProgramEntry>& programs);

}  // namespace platform
