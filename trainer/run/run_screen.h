#pragma once
// What a run draws over the main screen's listing.
#include <string>
#include <string_view>

#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

void DrawRunPanel(Trainer& t, platform::Machine& m);
// Lamp n with its wire to the output bus; nothing when UsesOutputs is not set.
void DrawOutputLamp(Trainer& t, platform::Machine& m, int n, int line_colour, int fill_colour);
void DrawDigitalLamp(Trainer& t, platform::Machine& m);
// "#.##", as the reading is shown.
std::string VoltsText(double volts);
// The reading "#.##" at row 19, column 74, and the bar meter of AdVolts.
void ShowReading(platform::Machine& m, double volts);
void DrawMeter(Trainer& t, platform::Machine& m);
// The inputs as last read, each only when the program uses it: the lamp of
// the digital input; the reading and the meter of the analogue one.
void ShowDigitalInput(Trainer& t, platform::Machine& m);
void ShowAnalogInput(Trainer& t, platform::Machine& m);
// Each draws its wire, then waits 3 retraces; the analogue wire only when
// the program uses the analogue input.
void FlashDigitalWire(platform::Machine& m, int colour);
void FlashAnalogWire(Trainer& t, platform::Machine& m, int colour);
void RedrawStepRows(Trainer& t, platform::Machine& m);
// Row 1 while a called program runs, when it returns, and after the run.
void CalledHeading(Trainer& t, platform::Machine& m, std::string_view called_name);
void ReturnHeading(Trainer& t, platform::Machine& m, std::string_view called_name);
void NormalHeading(Trainer& t, platform::Machine& m);
// The bar behind the text of step k (row k + 2).
void MarkStep(platform::Machine& m, int step, int colour);
void ShowStartMessage(platform::Machine& m);
void ClearStartMessage(platform::Machine& m);
void ShowEndMessage(platform::Machine& m, int step);
// Progress of a time or counter step at column 53 of its row.
void ShowProgress(platform::Machine& m, int step, int colour, std::string_view text);
void ClearProgress(platform::Machine& m, int step);
// A my-command step the run cannot carry out: a box with the reason, a key.
void ShowRefusal(platform::Machine& m, std::string_view reason);
