/*
 * Turns the RIKORO_HOME setting into a path, creates that folder if needed and changes into it,
 * handing failures back as text for the caller to print.
 */
#include "app/kit_home.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

std::string KitHomePath(const std::string& setting, const std::string& home) {
  if (setting == "~") return home;
  if (setting.rfind("~/", 0) == 0) return home + setting.substr(1);
  return setting;
}

std::optional<std::string> EnterKitHome(const std::string& setting, const std::string& home) {
  if (setting.empty()) return std::nullopt;
  if (setting[0] == '~' && home.empty()) return "RIKORO_HOME starts with ~ but HOME is not set";
  const std::string dir = KitHomePath(setting, home);
  // An existing folder is fine; if a plain file holds the name, the chdir below reports it.
  if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
    return "cannot make the folder " + dir + ": " + std::strerror(errno);
  }
  if (::chdir(dir.c_str()) != 0) return "cannot work in " + dir + ": " + std::strerror(errno);
  return std::nullopt;
}
