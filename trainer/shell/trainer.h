#pragma once
// The trainer's one state struct. Field names are the system's own.
// Each group belongs to the screens named beside it; add a field to the
// group of the screen that needs it.
#include <array>
#include <string>
#include <vector>

#include "common/step_text.h"
#include "platform/machine/machine.h"

// The input a program's input step reads: the digital input (42h) or the
// A/D converter (32h).
enum class InputUnit { kDigital, kAnalog };

struct Trainer {
  // ---- program table ----
  StepTexts Steps{};
  // The steps as last saved or loaded (the default program at a first start):
  // other steps are work the host may ask about before it is closed.
  StepTexts SavedSteps{};
  int CurrentLine = 1;
  std::string ProgramName;
  std::array<int, 21> StepCount{};  // a counter step's passes so far
  std::array<int, 9> OutputState{};

  // ---- status fields (travel in the hand-over file) ----
  std::string LogSwitch = "LOG=OFF";
  std::string LastCommand;
  std::string CommandStartTime;
  double LogSequence = 0;
  double LoopSpeed = 0;
  std::string CommandLine;

  // ---- shell ----
  std::string DataDir;          // "" or a DOS path ending with "\"
  InputUnit InputDevice = InputUnit::kDigital;  // what the input step offers (-A: the A/D converter)
  std::array<int, 21> FunctionDisabled{};
  std::array<std::string, 21> FunctionLabel{};
  int KeyPage = 0;
  int LabelColour = 0;
  int LabelRowPage = -1;  // the page row 25 shows; -1 when something may have written over it

  // ---- run engine ----
  int CurrentStep = 0;
  int NextStep = 0;
  bool CalledActive = false;
  int ReturnStep = 0;
  StepTexts CallerSteps{};
  StepTexts CalledSteps{};
  int OutputStepsRun = 0;
  bool KeepOutputPanel = false;
  bool UsesOutputs = false;
  bool UsesDigitalInput = false;
  bool UsesAnalogInput = false;
  bool QuietEnd = false;
  std::string CallerProgramName;  // ProgramName of the caller while a called program runs

  // ---- ports ----
  int OutputByte = 0;
  int DigitalInput = 0;
  int AdMode = 0;
  double AdRaw = 0;
  double AdVolts = 0;

  // ---- execution log ----
  std::string LogLabel;
  std::string LogFileName;
  StepTexts LoggedSteps{};
  std::string NameAtFileCommand;
  bool LogBroken = false;  // logging is on but there is no log file name (label file gone)

  // ---- program files ----
  std::vector<std::string> ProgramList;

  // ---- help viewer ----
  // The name of the command recorded last. The log empties LastCommand after
  // each record, yet HELP on the main screen shows the page of that command.
  std::string HelpCommand;
};
