#pragma once
// What sets the simulators apart in the frame: the title and the
// refusal texts (Shift-JIS), and which outputs and steps the plant takes.
#include <string>

namespace plants {

struct PlantProfile {
  int title_col = 0;
  std::string title;
  std::string my_command_refusal;
  std::string output_refusal;
  std::string input_refusal;     // "" when input steps are allowed
  std::string ad_input_refusal;  // "" when A/D input steps are allowed
  int outputs_used = 8;          // outputs 1..outputs_used may be ON
};

// plant_number 1..8.
const PlantProfile& ProfileOf(int plant_number);

}  // namespace plants
