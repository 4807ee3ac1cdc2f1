#include <cctype>
#include <filesystem>

#include "app/kit_programs.h"
#include "plants/plant_table.h"
#include "trainer/shell/trainer_main.h"

std::map<std::string, platform::ProgramEntry> KitPrograms() {
  std::map<std::string, platform::ProgramEntry> p;
  p["RIKORO"] = [](platform::Machine& m) { TrainerMain(m); };
  for (int n = 1; n <= 4; ++n) p["PLANT" + std::to_string(n)] = [n](platform::Machine& m) { PlantMain(m, n); };
  return p;
}

std::string ProgramOfCommand(const std::string& argv0) {
  std::string base = std::filesystem::path(argv0).filename().string();
  for (char& ch : base) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (base.size() == 6 && base.compare(0, 5, "PLANT") == 0 && base[5] >= '1' && base[5] <= '4') return base;
  return "RIKORO";
}
