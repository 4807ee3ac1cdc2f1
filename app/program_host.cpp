/*
 * Builds the table of programs by name and turns a command name into one of its keys, so the two
 * functions must agree on the upper-case spellings RIKORO and PLANT1 to PLANT8.
 */
#include <cctype>
#include <filesystem>

#include "app/kit_programs.h"
#include "platform/machine/control.h"
#include "platform/machine/machine_core.h"
#include "plants/plant_table.h"
#include "trainer/shell/trainer_main.h"

std::map<std::string, platform::ProgramEntry> KitPrograms(AfterPlantRun after_plant) {
  std::map<std::string, platform::ProgramEntry> p;
  p["RIKORO"] = [](platform::Machine& m) { TrainerMain(m); };
  for (int n = 1; n <= 8; ++n) {
    p["PLANT" + std::to_string(n)] = [n, after_plant](platform::Machine& m) {
      const std::size_t trace_from = m.Core().trace.size();
      try {
        PlantMain(m, n);
      } catch (const platform::StartProgramRequest&) {
        // The hook runs only when the simulator ends by asking for another program; any other
        // exception, or a plain return, bypasses it. The request then goes on to the host.
        if (after_plant) after_plant(m, n, trace_from);
        throw;
      }
    };
  }
  return p;
}

std::string ProgramOfCommand(const std::string& argv0) {
  std::string base = std::filesystem::path(argv0).filename().string();
  for (char& ch : base) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // A path ending in plant3 gives PLANT3; PLANT9, PLANT12 and plant3.exe start the trainer.
  if (base.size() == 6 && base.compare(0, 5, "PLANT") == 0 && base[5] >= '1' && base[5] <= '8') return base;
  return "RIKORO";
}
