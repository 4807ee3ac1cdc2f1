#pragma once
// A class's daily logs summed up: per pupil and day, per record, and what
// each pupil's program was at the last record.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/report/check_grid.h"
#include "tools/report/daily_log.h"

namespace report {

// One log file as read from the data directory.
struct ReadLog {
  LogName name;
  std::string file;
  std::vector<LogSession> sessions;
};

// Times are seconds from the start of the day the session began; work past
// midnight goes on counting beyond 24:00.
struct DayRow {
  std::string label;
  Date date;
  int sessions = 0;
  int commands = 0;  // records but the start header and the trainer's own start and end
  int runs = 0;
  int saves = 0;
  int loads = 0;
  int simulator_visits = 0;
  int first = -1;
  int last = -1;
  int on_task = 0;  // seconds of work: the sum of the day's sessions (WorkSessions)
  int Minutes() const { return (on_task + 30) / 60; }
  // From the first record to the last, breaks included.
  int SpanMinutes() const { return first < 0 || last < first ? 0 : (last - first + 30) / 60; }
};

struct CommandRow {
  std::string label;
  Date date;
  int in = -1;
  int out = -1;
  std::string command;
  std::string program;  // the program's name at the record, rebuilt from the records
  bool header = false;
};

struct PupilReport {
  std::string label;
  std::vector<DayRow> days;
  std::vector<std::vector<CommandRow>> day_records;  // beside `days`
  DayRow total;                                      // sums over the period
  std::map<int, int> visits_by_plant;
  std::map<std::string, int> command_counts;
  // The program as the last record in the period left it.
  bool has_program = false;
  std::array<std::string, 21> program{};  // steps 1..20
  std::string program_name;
  Date program_date;
  int program_time = -1;
  struct StepEdits {
    int count = 0;
    std::string last_text;
  };
  std::map<int, StepEdits> changes_by_step;  // edits only: not the listing at a start, a load nor an erase
  // With a checklist grid: the verdicts of the latest program of the pupil's that the grid holds.
  std::optional<GridRowVerdicts> verdicts;
};

struct ClassReport {
  std::optional<Date> from;
  std::optional<Date> to;
  int files = 0;
  std::vector<PupilReport> pupils;  // by label
  std::vector<CommandRow> records;  // by label, then in the order they happened
  std::vector<Skipped> skipped;
  std::optional<CheckGrid> grid;
};

// Plant n of a simulator command "＠ｼﾐｭﾚn", or nothing (ESC, other commands).
std::optional<int> SimulatorPlant(const std::string& command);

// Between two records, a pause longer than this ends a session of work.
inline constexpr int kDefaultGapSeconds = 10 * 60;

// The seconds of work in a day's records (in the order they happened): each
// session runs from its first record to the trainer's quit record or to the
// last record before a pause longer than `gap_seconds`.
int WorkSeconds(const std::vector<CommandRow>& records, int gap_seconds);

ClassReport BuildClassReport(const std::vector<ReadLog>& logs, std::optional<Date> from, std::optional<Date> to,
                             int gap_seconds = kDefaultGapSeconds);

// Each pupil's verdicts: those of the program the pupil had in hand last
// (in the period) that the grid has a row for (of the folder `data_dir`).
void AddCheckVerdicts(ClassReport& r, CheckGrid grid, const std::string& data_dir);

}  // namespace report
