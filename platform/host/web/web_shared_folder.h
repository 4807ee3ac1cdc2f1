#pragma once
// The page's data folder: emscripten's file system holds the mirror, the
// page's store (page_store.js, shared by every page of the origin) the
// files; page_folder.js moves them between the two.
#include <memory>
#include <string>

#include "platform/machine/shared_folder.h"

namespace platform {

std::shared_ptr<SharedFolder> MakeWebSharedFolder(std::string dir);

}  // namespace platform
