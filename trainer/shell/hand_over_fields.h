#pragma once
// The fields of the trainer that cross a simulator visit, in both directions.
#include "common/program_files.h"
#include "trainer/shell/trainer.h"

HandOver HandOverOf(const Trainer& t);
void RestoreFromHandOver(Trainer& t, const HandOver& h);
