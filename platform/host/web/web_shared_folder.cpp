/*
 * Carries shared-folder operations from the kit to the page's RikoroFolder object and turns its
 * integer answers into FolderResult. Each method passes its arguments through one JavaScript
 * bridge function, which suspends the C++ caller until the page's promise settles, so to the
 * caller the operation looks synchronous.
 */
#include "platform/host/web/web_shared_folder.h"

#include <emscripten.h>

// Each call waits (ASYNCIFY) until the store has answered; the bytes are
// copied out first, as the heap may move meanwhile.
// clang-format off
EM_ASYNC_JS(int, rk_folder_refresh, (), { return await RikoroFolder.refresh(); });
// A pointer is an index into HEAPU8, so the content is the range from bytes to bytes + n; slice
// copies it, where subarray would only view the heap.
EM_ASYNC_JS(int, rk_folder_create, (const char* name, const char* bytes, int n), {
  return await RikoroFolder.create(UTF8ToString(name), HEAPU8.slice(bytes, bytes + n));
});
EM_ASYNC_JS(int, rk_folder_append, (const char* name, const char* bytes, int n), {
  return await RikoroFolder.append(UTF8ToString(name), HEAPU8.slice(bytes, bytes + n));
});
EM_ASYNC_JS(int, rk_folder_remove, (const char* name), { return await RikoroFolder.remove(UTF8ToString(name)); });
// clang-format on

namespace platform {
namespace {

// page_folder.js's codes.
FolderResult Result(int code) {
  // A code outside 0 to 3 counts as a failure.
  switch (code) {
    case 0: return FolderResult::kDone;
    case 1: return FolderResult::kTaken;
    case 2: return FolderResult::kMissing;
    case 3: return FolderResult::kFull;
    default: return FolderResult::kFailed;
  }
}

class WebSharedFolder final : public SharedFolder {
 public:
  explicit WebSharedFolder(std::string dir) : dir_(std::move(dir)) {}
  const std::string& Dir() const override { return dir_; }
  FolderResult Refresh() override { return Result(rk_folder_refresh()); }
  FolderResult Create(const std::string& name, std::string_view bytes) override {
    // The content goes with its length, so it may hold zero bytes; the name ends at its first one.
    return Result(rk_folder_create(name.c_str(), bytes.data(), static_cast<int>(bytes.size())));
  }
  FolderResult Append(const std::string& name, std::string_view bytes) override {
    return Result(rk_folder_append(name.c_str(), bytes.data(), static_cast<int>(bytes.size())));
  }
  FolderResult Remove(const std::string& name) override { return Result(rk_folder_remove(name.c_str())); }

 private:
  std::string dir_;
};

}  // namespace

std::shared_ptr<SharedFolder> MakeWebSharedFolder(std::string dir) {
  return std::make_shared<WebSharedFolder>(std::move(dir));
}

}  // namespace platform
