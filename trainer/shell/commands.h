#pragma once
// The commands bound to the function keys, STOP and HELP. Each is "the
// middle" of the command frame (shell/command_frame.cpp does the rest):
// it sets LastCommand itself, then works.
#include "platform/machine.h"
#include "trainer/shell/trainer.h"

// edit/ (step entry and line editing)
void OutputStepCommand(Trainer& t, platform::Machine& m);   // F1
void TimeStepCommand(Trainer& t, platform::Machine& m);     // F2
void CounterStepCommand(Trainer& t, platform::Machine& m);  // F3
void JumpStepCommand(Trainer& t, platform::Machine& m);     // F4
void InputStepCommand(Trainer& t, platform::Machine& m);    // F5
void EraseCommand(Trainer& t, platform::Machine& m);        // F6
void ModifyCommand(Trainer& t, platform::Machine& m);       // F8
void DeleteLineCommand(Trainer& t, platform::Machine& m);   // SHIFT+F6
void InsertLineCommand(Trainer& t, platform::Machine& m);   // SHIFT+F7
// run/
void RunProgram(Trainer& t, platform::Machine& m);          // F7
// storage/
void LoadCommand(Trainer& t, platform::Machine& m);         // F9
void SaveCommand(Trainer& t, platform::Machine& m);         // F10
void MyCommandEntry(Trainer& t, platform::Machine& m);      // SHIFT+F1
void FileDeleteCommand(Trainer& t, platform::Machine& m);   // SHIFT+F10
// print/
void PrintCommand(Trainer& t, platform::Machine& m);        // SHIFT+F8
// launcher/
void SimulatorCommand(Trainer& t, platform::Machine& m);    // SHIFT+F9
// shell/quit (STOP) and help/ (HELP): these leave through platform::Restart
// or end the trainer.
void QuitCommand(Trainer& t, platform::Machine& m);
void HelpViewer(Trainer& t, platform::Machine& m);
// log/
void StartLog(Trainer& t, platform::Machine& m);
void WriteLogRecord(Trainer& t, platform::Machine& m);
// shell/titles
void ShowStartTitle(Trainer& t, platform::Machine& m);
void ShowEndTitle(Trainer& t, platform::Machine& m);
void ShowOptionHelp(Trainer& t, platform::Machine& m);
// run/: the end sequence, also used by QuitCommand
void EndRun(Trainer& t, platform::Machine& m);
void PortsOff(Trainer& t, platform::Machine& m);
