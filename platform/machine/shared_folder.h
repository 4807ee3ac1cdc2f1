#pragma once
// A data folder that other writers share while the kit runs (the web page's
// storage, shared by the browser's tabs). The host directory `Dir()` is only
// its mirror: the machine has the mirror brought up to date before it looks
// at a name there, and hands each change to the folder, which makes it in
// the shared store at once and then in the mirror. Nothing is ever written
// back as a whole folder, so nothing saved elsewhere is lost.
#include <string>
#include <string_view>

namespace platform {

enum class FolderResult { kDone, kTaken, kMissing, kFull, kFailed };

class SharedFolder {
 public:
  virtual ~SharedFolder() = default;
  // The mirror's host directory.
  virtual const std::string& Dir() const = 0;
  // Names added and removed elsewhere, and files changed, reach the mirror.
  virtual FolderResult Refresh() = 0;
  // `name` is a host name in Dir(). Create never replaces: kTaken when the
  // name (ASCII case aside) is there already. Append adds all of `bytes` or
  // nothing. Remove answers kMissing when there is no such file.
  virtual FolderResult Create(const std::string& name, std::string_view bytes) = 0;
  virtual FolderResult Append(const std::string& name, std::string_view bytes) = 0;
  virtual FolderResult Remove(const std::string& name) = 0;
};

}  // namespace platform
