/*
 * Copies the trainer's program, log and command state into a HandOver and back; a field that must
 * survive the visit has to be added to both functions.
 */
#include "trainer/shell/hand_over_fields.h"

HandOver HandOverOf(const Trainer& t) {
  HandOver h;
  h.Steps = t.Steps;
  h.ProgramName = t.ProgramName;
  h.LogSwitch = t.LogSwitch;
  h.LastCommand = t.LastCommand;
  h.CommandStartTime = t.CommandStartTime;
  h.LogSequence = t.LogSequence;
  h.LoopSpeed = t.LoopSpeed;
  h.CommandLine = t.CommandLine;
  return h;
}

void RestoreFromHandOver(Trainer& t, const HandOver& h) {
  t.Steps = h.Steps;
  t.Steps[0].clear();
  // FirstEmptyStep relies on entry 21 being empty to report a full program.
  t.Steps[21].clear();
  t.ProgramName = h.ProgramName;
  t.LogSwitch = h.LogSwitch;
  t.LastCommand = h.LastCommand;
  t.CommandStartTime = h.CommandStartTime;
  t.LogSequence = h.LogSequence;
  t.LoopSpeed = h.LoopSpeed;
  t.CommandLine = h.CommandLine;
}
