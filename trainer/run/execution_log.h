#pragma once
// The execution log: the label file names the pupil or workplace; records
// go to <label><month><day>.LOG in the data directory, appended, never rewritten.
#include <string>
#include <string_view>

#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

inline constexpr const char* kLabelFile = "RIKORO.LBL";
// The label is 4 bytes; the file is a line a teacher typed.
inline constexpr std::size_t kLabelFileLimit = 64u << 10;
inline constexpr const char* kLogOn = "LOG=ON";
inline constexpr const char* kLogOff = "LOG=OFF";

// The label from the first item of the label file: its first 4 bytes, every
// character that cannot stand in a file name made "_", filled up with "_".
std::string MakeLogLabel(std::string_view item);
// Label + month + day + ".LOG"; `date` is "yyyy-mm-dd".
std::string MakeLogFileName(std::string_view label, std::string_view date);

// The records as written, each line ending in CR LF.
std::string HeaderRecord(const Trainer& t, std::string_view date, std::string_view time);
// The record of the command in LastCommand, ended at `now` (hh:mm:ss).
std::string CommandRecord(const Trainer& t, std::string_view now);

// The header record at the trainer's start; the record of LastCommand.
void StartLog(Trainer& t, platform::Machine& m);
void WriteLogRecord(Trainer& t, platform::Machine& m);
