// The label file RIKORO.LBL: any bytes give either logging under a label
// that is a plain file name of the data directory, logging off, or the
// file's end (62) that ends the trainer with its message. A record then
// goes to that file or, when no host name can hold the label, nowhere.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/text/sjis.h"
#include "fuzz/fuzz_desk.h"
#include "platform/machine/control.h"
#include "platform/machine/dos_names.h"
#include "trainer/run/execution_log.h"
#include "trainer/shell/trainer.h"

namespace {

bool IsPlainLabel(std::string_view label) {
  if (label.size() != 4 || label.front() == '.') return false;
  for (const sjis::Char c : sjis::Chars(label)) {
    if (c.IsDouble()) continue;
    const auto b = static_cast<std::uint8_t>(c.bytes[0]);
    if (b < 0x20 || b == 0x7F) return false;
    if (std::string_view("\\/:*?\"<>|").find(c.bytes[0]) != std::string_view::npos) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PutFile("RIKORO.LBL", fuzz::Bytes(data, size));
  try {
    platform::Machine& m = fuzz::Desk();
    Trainer t;
    t.LogSequence = 1;  // back from a simulator: no header record, no pause
    try {
      StartLog(t, m);
    } catch (const platform::DosError& e) {
      if (e.code != platform::dos_error::kInputPastEnd) fuzz::Fail("the label file failed otherwise than by its end");
      return 0;
    }
    if (t.LogSwitch != kLogOn) return 0;
    if (!IsPlainLabel(t.LogLabel)) fuzz::Fail("a label that is no plain file name");
    if (t.LogFileName != t.LogLabel + "0315.LOG") fuzz::Fail("a log file name of another form");

    t.LastCommand = "TEST";
    WriteLogRecord(t, m);
    // The record is in the label's log file, or nowhere when the host can
    // hold no such name.
    std::string host;
    try {
      host = platform::HostName(t.LogFileName);
    } catch (const platform::DosError&) {
    }
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(fuzz::DeskDir(), ec)) {
      const std::string name = e.path().filename().string();
      if (name == "RIKORO.LBL") continue;
      if (name != host || !e.is_regular_file()) {
        fuzz::Fail("the record went elsewhere than the label's log file");
      }
      std::filesystem::remove(e.path(), ec);
    }
  } catch (const platform::EndProgramRequest&) {
    fuzz::DropDesk();
  }
  return 0;
}
