// StartLog and WriteLogRecord: the execution log of the trainer.
#include <optional>

#include "trainer/run/execution_log.h"

namespace {

// STOP and HELP are held off while a record is written, so that no record is
// cut by the quit question or the help viewer. Their earlier state comes
// back afterwards: the quit command writes its record with both held off.
class StopAndHelpHeldOff {
 public:
  explicit StopAndHelpHeldOff(platform::Machine& m)
      : m_(m), stop_(m.TrapArmed(platform::trap::kStop)), help_(m.TrapArmed(platform::trap::kHelp)) {
    m_.ArmTrap(platform::trap::kStop, false);
    m_.ArmTrap(platform::trap::kHelp, false);
  }
  ~StopAndHelpHeldOff() {
    // A destructor must not throw: an end (a signal, the script's end) that
    // comes here stays due, and the next machine call ends the kit.
    try {
      m_.ArmTrap(platform::trap::kStop, stop_);
      m_.ArmTrap(platform::trap::kHelp, help_);
    } catch (const platform::EndProgramRequest&) {
    }
  }
  StopAndHelpHeldOff(const StopAndHelpHeldOff&) = delete;
  StopAndHelpHeldOff& operator=(const StopAndHelpHeldOff&) = delete;

 private:
  platform::Machine& m_;
  bool stop_;
  bool help_;
};

// The first item of the label file, or nothing when there is no label file
// that can be read (a missing data directory counts as no label file).
// A file without an item throws DosError 62, which ends the trainer with
// its message.
std::optional<std::string> ReadLabelItem(platform::Machine& m, const std::string& path) {
  try {
    if (!m.Exists(path)) return std::nullopt;
    platform::DosFile file = m.OpenInput(path, kLabelFileLimit);
    if (file.Length() < 2) return "_";
    // As INPUT# did, blank lines before the item are passed over; a file
    // without an item reads past its end.
    for (;;) {
      if (file.Eof()) throw platform::DosError{platform::dos_error::kInputPastEnd};
      std::string item = file.ReadItem();
      if (!item.empty()) return item;
    }
  } catch (const platform::DosError& e) {
    if (e.code == platform::dos_error::kInputPastEnd) throw;
    return std::nullopt;
  }
}

// Appends a record to the day's log, whole or not at all. A log that cannot
// be written (a full or write-protected disk, a link in the way) stays
// silent, so the pupil works on; the next record tries again.
bool AppendToLog(platform::Machine& m, const std::string& path, const std::string& record) {
  try {
    m.AppendWhole(path, record);
    return true;
  } catch (const platform::DosError&) {
    return false;
  }
}

}  // namespace

void StartLog(Trainer& t, platform::Machine& m) {
  const std::optional<std::string> item = ReadLabelItem(m, t.DataDir + kLabelFile);
  if (item) {
    t.LogSwitch = kLogOn;
    t.LogLabel = MakeLogLabel(*item);
    const std::string date = m.Date();
    t.LogFileName = MakeLogFileName(t.LogLabel, date);
    if (t.LogSequence < 1) AppendToLog(m, t.DataDir + t.LogFileName, HeaderRecord(t, date, m.TimeOfDay()));
  } else if (t.LogSequence < 1) {
    t.LogLabel.clear();
    t.LogSwitch = kLogOff;
    m.WaitSeconds(3);
  }
  // Back from a simulator with logging on but the label file gone: there is
  // no file name to write to.
  if (t.LogSwitch == kLogOn && t.LogFileName.empty()) t.LogBroken = true;
}

void WriteLogRecord(Trainer& t, platform::Machine& m) {
  t.LogSequence += 1;
  if (t.LogSwitch == kLogOn && !t.LogBroken) {
    const StopAndHelpHeldOff held{m};
    // A record that was not written leaves its changed steps to the next one.
    if (AppendToLog(m, t.DataDir + t.LogFileName, CommandRecord(t, m.TimeOfDay()))) {
      for (int i = 1; i <= 20; ++i) t.LoggedSteps[i] = t.Steps[i];
    }
  }
  t.LastCommand.clear();
}
