// Walks each pupil's sessions in the order they happened, counting commands
// and replaying the changed-steps records onto a program table.
#include "tools/report/class_report.h"

#include <algorithm>
#include <tuple>

namespace report {

namespace {

const std::string kRun = "＠実行";
const std::string kSave = "＠保存";
const std::string kLoad = "＠呼出";
const std::string kSimulator = "＠ｼﾐｭﾚ";
const std::string kTrainerStart = "ﾘｺﾛ君ｽﾀｰﾄ";
const std::string kTrainerEnd = "ﾘｺﾛ君終了";
const std::string kErase = "＠消去";

constexpr int kDay = 24 * 3600;

struct SessionRef {
  const LogSession* session;
  int FirstTime() const {
    for (const LogRecord& r : session->records) {
      if (r.in >= 0) return r.in;
      if (r.out >= 0) return r.out;
    }
    return 0;
  }
};

// The program name a record stands for. A record shows the name only when
// it differs from the name at the start of the last load or save, which a
// start of the trainer forgets.
struct NameTracker {
  std::string name;
  std::string at_file_command;

  void Fresh() { name.clear(), at_file_command.clear(); }
  void Take(const LogRecord& r) {
    const std::string before = name;
    if (r.command == kLoad || r.command == kSave) at_file_command = before;
    if (SimulatorPlant(r.command)) {
      // The visit leaves the name as it was; the trainer that comes back
      // has forgotten the name at the last file command.
      if (!r.name.empty()) name = r.name;
      at_file_command = r.name.empty() ? name : "";
      return;
    }
    name = r.name.empty() ? at_file_command : r.name;
  }
};

// Times in a session only go forward; a time that falls back by more than
// half a day has passed midnight.
struct SessionClock {
  int last = -1;
  int carry = 0;
  int Place(int t) {
    if (t < 0) return t;
    t += carry;
    if (last >= 0 && t < last - kDay / 2) {
      carry += kDay;
      t += kDay;
    }
    last = std::max(last, t);
    return t;
  }
};

DayRow& DayOf(PupilReport& p, const Date& date) {
  for (std::size_t i = 0; i < p.days.size(); ++i) {
    if (p.days[i].date == date) return p.days[i];
  }
  DayRow row;
  row.label = p.label;
  row.date = date;
  p.days.push_back(row);
  p.day_records.emplace_back();
  return p.days.back();
}

void Stretch(DayRow& row, int in, int out) {
  const int start = in >= 0 ? in : out;
  if (start >= 0 && (row.first < 0 || start < row.first)) row.first = start;
  if (out >= 0 && out > row.last) row.last = out;
}

void AddUp(DayRow& total, const DayRow& d) {
  total.sessions += d.sessions;
  total.commands += d.commands;
  total.runs += d.runs;
  total.saves += d.saves;
  total.loads += d.loads;
  total.simulator_visits += d.simulator_visits;
  total.on_task += d.on_task;
}

bool InPeriod(const Date& d, const std::optional<Date>& from, const std::optional<Date>& to) {
  return (!from || d >= *from) && (!to || d <= *to);
}

// Sessions in the order they happened: by day, then by their first time.
void SortSessions(std::vector<SessionRef>& refs) {
  std::stable_sort(refs.begin(), refs.end(), [](const SessionRef& a, const SessionRef& b) {
    return std::tuple(a.session->date, a.FirstTime()) < std::tuple(b.session->date, b.FirstTime());
  });
}

// An erase lists every step it emptied, a load every step it brought in, a
// start the steps it found: none of them is the pupil changing a step.
bool ChangesSteps(const LogRecord& r) {
  return !r.header && r.command != kTrainerStart && r.command != kLoad && r.command != kErase;
}

// One pupil's sessions walked in the order they happened.
struct PupilWalk {
  PupilReport p;
  std::vector<CommandRow>& records;  // the class's, in the order they happened
  NameTracker names;
  std::array<std::string, 21> program{};

  // The record's changed steps onto the program table; the pupil's own
  // changes in the period are counted per step.
  void ReplaySteps(const LogRecord& r, bool counted) {
    for (const StepChange& c : r.changes) {
      std::string& step = program[static_cast<std::size_t>(c.step)];
      if (counted && ChangesSteps(r) && step != c.text) {
        PupilReport::StepEdits& e = p.changes_by_step[c.step];
        ++e.count;
        e.last_text = c.text;
      }
      step = c.text;
    }
  }

  void CountCommand(DayRow& day, const LogRecord& r) {
    if (r.header) {
      ++day.sessions;
      return;
    }
    if (r.command == kTrainerStart || r.command == kTrainerEnd) return;
    ++day.commands;
    ++p.command_counts[r.command];
    if (r.command == kRun) ++day.runs;
    if (r.command == kSave) ++day.saves;
    if (r.command == kLoad) ++day.loads;
    if (const auto plant = SimulatorPlant(r.command)) {
      ++day.simulator_visits;
      ++p.visits_by_plant[*plant];
    }
  }

  // A record of the period: its row, the program as it left it, its counts.
  void Take(std::size_t day_index, const LogSession& s, const LogRecord& r, int in, int out) {
    DayRow& day = p.days[day_index];
    // A record without a command (the listing after STOP answered "no",
    // after HELP or an error) keeps the start time of the command before.
    Stretch(day, r.command.empty() ? -1 : in, out);
    const CommandRow row{p.label, s.date, in, out, r.command, names.name, r.header};
    records.push_back(row);
    p.day_records[day_index].push_back(row);
    p.has_program = true;
    p.program = program;
    p.program_name = names.name;
    p.program_date = s.date;
    p.program_time = out;
    CountCommand(day, r);
  }

  void WalkSession(const LogSession& s, bool counted) {
    SessionClock clock;
    std::size_t day_index = 0;
    if (counted) day_index = static_cast<std::size_t>(&DayOf(p, s.date) - p.days.data());
    for (const LogRecord& r : s.records) {
      const int in = clock.Place(r.in);
      const int out = clock.Place(r.out);
      if (r.header) {
        names.Fresh();
        program.fill("");
      } else {
        names.Take(r);
      }
      ReplaySteps(r, counted);
      if (counted) Take(day_index, s, r, in, out);
    }
    // A session that left no record in the period adds no day.
    if (counted && p.days[day_index].first < 0 && p.days[day_index].sessions == 0) {
      p.days.erase(p.days.begin() + static_cast<std::ptrdiff_t>(day_index));
      p.day_records.erase(p.day_records.begin() + static_cast<std::ptrdiff_t>(day_index));
    }
  }

  // Days in date order, each with its records, its time on task and the totals.
  void FinishDays(int gap_seconds) {
    std::vector<std::size_t> order(p.days.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return p.days[a].date < p.days[b].date; });
    std::vector<DayRow> days;
    std::vector<std::vector<CommandRow>> day_records;
    for (std::size_t i : order) {
      days.push_back(p.days[i]);
      day_records.push_back(std::move(p.day_records[i]));
    }
    p.days = std::move(days);
    p.day_records = std::move(day_records);
    for (std::size_t i = 0; i < p.days.size(); ++i) {
      p.days[i].on_task = WorkSeconds(p.day_records[i], gap_seconds);
      AddUp(p.total, p.days[i]);
    }
  }
};

PupilReport ReportPupil(const std::string& label, std::vector<SessionRef> refs, const std::optional<Date>& from,
                        const std::optional<Date>& to, int gap_seconds, std::vector<CommandRow>& records) {
  SortSessions(refs);
  PupilWalk walk{{}, records, {}, {}};
  walk.p.label = label;
  walk.p.total.label = label;
  for (const SessionRef& ref : refs) walk.WalkSession(*ref.session, InPeriod(ref.session->date, from, to));
  walk.FinishDays(gap_seconds);
  return std::move(walk.p);
}

}  // namespace

std::optional<int> SimulatorPlant(const std::string& command) {
  if (command.rfind(kSimulator, 0) != 0) return std::nullopt;
  const std::string n = command.substr(kSimulator.size());
  if (n.empty() || n.size() > 3 || !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoi(n);
}

int WorkSeconds(const std::vector<CommandRow>& records, int gap_seconds) {
  int total = 0;
  int start = -1, end = -1;  // the session going on
  bool quit = false;         // it ended with the trainer's quit record
  for (const CommandRow& r : records) {
    const int from = r.in >= 0 && (r.header || !r.command.empty()) ? r.in : r.out;
    if (from < 0) continue;
    if (start >= 0 && (quit || from - end > gap_seconds)) {
      total += end - start;
      start = -1;
    }
    if (start < 0) start = end = from;
    end = std::max(end, std::max(from, r.out));
    quit = r.command == kTrainerEnd;
  }
  if (start >= 0) total += end - start;
  return total;
}

ClassReport BuildClassReport(const std::vector<ReadLog>& logs, std::optional<Date> from, std::optional<Date> to,
                             int gap_seconds) {
  ClassReport report;
  report.from = from;
  report.to = to;
  report.files = static_cast<int>(logs.size());
  std::map<std::string, std::vector<SessionRef>> by_label;
  for (const ReadLog& log : logs) {
    for (const LogSession& s : log.sessions) by_label[log.name.label].push_back({&s});
  }
  for (auto& [label, refs] : by_label) {
    PupilReport p = ReportPupil(label, refs, from, to, gap_seconds, report.records);
    if (!p.days.empty()) report.pupils.push_back(std::move(p));
  }
  return report;
}

void AddCheckVerdicts(ClassReport& r, CheckGrid grid, const std::string& data_dir) {
  for (PupilReport& p : r.pupils) {
    for (auto day = p.day_records.rbegin(); day != p.day_records.rend() && !p.verdicts; ++day) {
      for (auto row = day->rbegin(); row != day->rend(); ++row) {
        const GridRowVerdicts* found = row->program.empty() ? nullptr : grid.Find(row->program, data_dir);
        if (!found) continue;
        p.verdicts = *found;
        break;
      }
    }
  }
  r.grid = std::move(grid);
}

}  // namespace report
