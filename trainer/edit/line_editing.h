#pragma once
// What modify, delete and insert do to the program table for the chosen
// line n (1..20). Step texts move unchanged; jump targets are not renumbered.
#include <string_view>

#include "trainer/shell/trainer.h"

void ModifyLine(Trainer& t, int n);  // step n becomes empty
void DeleteLine(Trainer& t, int n);  // steps n+1..20 move up; step 20 takes the empty entry 21
void InsertLine(Trainer& t, int n);  // steps n..19 move down; step n empty; the old step 20 is lost
