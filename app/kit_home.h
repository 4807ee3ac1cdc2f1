#pragma once
// RIKORO_HOME: the folder the kit works in, so that pupils' programs, logs
// and printouts started from the desktop menu do not land in the home folder
// itself. The desktop entry sets it to "~/rikoro"; no shell expands the
// tilde there, so the kit does.
#include <optional>
#include <string>

// The folder a setting names: a leading "~/" (or "~" alone) is `home`.
std::string KitHomePath(const std::string& setting, const std::string& home);

// Makes the folder when it is missing (its parent must exist) and makes it
// the current directory. An empty setting leaves the current directory as
// it is. Returns a message when that cannot be done.
std::optional<std::string> EnterKitHome(const std::string& setting, const std::string& home);
