// The saved-program and hand-over readers, through the machine's DOS files:
// any bytes, any number of lines, no line ends, CR without LF. What is read
// is written back and must read the same.
#include <cstdint>
#include <string>

#include "common/program_files.h"
#include "fuzz/fuzz_desk.h"
#include "plants/frame/hand_over_reading.h"
#include "plants/frame/plant.h"
#include "platform/machine/control.h"

namespace {

void CheckSteps(const StepTexts& steps) {
  if (!steps[0].empty() || !steps[21].empty()) fuzz::Fail("a step outside 1..20 was filled");
  for (const std::string& s : steps) {
    if (s.find('\n') != std::string::npos) fuzz::Fail("a step holds a line end");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  fuzz::PutFile("PROG", bytes);
  fuzz::PutFile("RIKORO$$", bytes);
  try {
    platform::Machine& m = fuzz::Desk();
    const StepTexts steps = ReadProgramFile(m, "PROG");
    CheckSteps(steps);
    m.Kill("PROG");  // a save never replaces a file
    WriteProgramFile(m, "PROG", steps);
    if (ReadProgramFile(m, "PROG") != steps) fuzz::Fail("a saved program reads back otherwise");

    bool whole = false;
    try {
      const HandOver h = ReadHandOver(m);
      whole = true;
      CheckSteps(h.Steps);
      m.Kill("RIKORO$$");
      WriteHandOver(m, h);
      const HandOver again = ReadHandOver(m);
      if (again.Steps != h.Steps || again.ProgramName != h.ProgramName || again.CommandLine != h.CommandLine) {
        fuzz::Fail("a hand-over file reads back otherwise");
      }
    } catch (const platform::DosError& e) {
      if (whole || e.code != platform::dos_error::kInputPastEnd) fuzz::Fail("a hand-over read failed otherwise");
    }

    // A simulator takes a whole file as the trainer wrote it. (A short one is
    // said in a message box: drawing, not reading.)
    if (whole) {
      plants::Plant p;
      plants::ReadPlantHandOver(p, m);
      CheckSteps(p.Steps);
    }
  } catch (const platform::EndProgramRequest&) {
    fuzz::DropDesk();  // the machine's key script ran out: a fresh one next time
  }
  return 0;
}
