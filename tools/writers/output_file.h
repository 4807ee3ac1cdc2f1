#pragma once
// Every file a teacher's tool writes (a page, a spreadsheet, a PDF): built in
// a temporary beside its place and renamed into it once whole, so a reader
// never sees half a file and a failure (a full disk) leaves the earlier file
// as it was. A name that is a symbolic link, has other hard links or is no
// regular file (a FIFO, a device) is never written: the tool says why.
#include <filesystem>
#include <string>
#include <string_view>

namespace tools {

// What happens when the name is taken.
enum class Onto {
  kReplace,  // an earlier regular file of that name is replaced
  kNewName,  // the first free name of name, name-2, name-3... (before the extension)
};

// Written in pieces, then committed. Nothing is written when opening fails;
// the temporary goes away unless the commit put it in place.
class OutputFile {
 public:
  explicit OutputFile(std::filesystem::path target, Onto onto = Onto::kReplace);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False once anything failed (then why() says what, and later writes do nothing).
  bool Write(std::string_view bytes);
  // Puts the whole file in its place: "" when done, else why not.
  std::string Commit();

  bool ok() const { return why_.empty(); }
  const std::string& why() const { return why_; }
  // The name the file took (with kNewName, perhaps name-2).
  const std::filesystem::path& written() const { return target_; }

 private:
  std::filesystem::path target_;
  Onto onto_;
  std::string temp_;
  int fd_ = -1;
  std::string why_;
};

// The whole file at once: "" when written, else why not.
std::string WriteOutputFile(const std::filesystem::path& target, std::string_view bytes, Onto onto = Onto::kReplace);

// "" when `target` may be written (absent, or a regular file of one link), else why not.
std::string RefusedOutputName(const std::filesystem::path& target);

}  // namespace tools
