// Reading a daily log back, record by record, as the trainer appends them:
// a header line "< 0  yyyy-mm-dd hh:mm:ss ... >", and command records of a
// first line "<n  IN-hh:mm:ss OUT-hh:mm:ss command name", one " | n :text "
// line per changed step and " >".
#include "tools/report/daily_log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "platform/text/sjis.h"

namespace report {

namespace {

bool IsDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Checks nothing itself: callers pass only digits, and few of them, so the sum cannot overflow. An
// empty text would give 0.
int Number(std::string_view s) {
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

// `month` indexes the table, so it must already be known to lie in 1..12; both callers test it
// earlier in the same || chain. February 2000 has 29 days, February 1900 has 28.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// "<", a number as the trainer prints it (" 5 ", "-5 "), and blanks: where
// the rest of a record's first line starts, or npos.
std::size_t AfterRecordNumber(std::string_view text) {
  // The number's value is dropped; only its shape counts. "< 0  2026-03-15" gives 5, the index of
  // the year's first digit. If nothing but blanks follow, the result is the text's size, which
  // substr still accepts.
  if (text.empty() || text[0] != '<') return std::string_view::npos;
  std::size_t i = 1;
  if (i < text.size() && (text[i] == ' ' || text[i] == '-')) ++i;
  const std::size_t digits = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i == digits || i >= text.size() || text[i] != ' ') return std::string_view::npos;
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

struct HeaderLine {
  Date date;
  int time = 0;
  std::string_view text;  // between the time and the closing " >"
};
// "<0  yyyy-mm-dd hh:mm:ss <text> >"
std::optional<HeaderLine> SplitHeader(std::string_view line) {
  const std::size_t at = AfterRecordNumber(line);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view rest = line.substr(at);
  // 22 is a date (10), a blank, a clock (8), a blank and the closing " >" (2). The size test must
  // come first, since it keeps the fixed indexes after it in range; at exactly 22 the text is
  // empty.
  if (rest.size() < 22 || rest[10] != ' ' || rest[19] != ' ' || rest.substr(rest.size() - 2) != " >") return std::nullopt;
  const auto date = ParseDate(rest.substr(0, 10));
  const auto time = ParseClock(rest.substr(11, 8));
  if (!date || !time) return std::nullopt;
  return HeaderLine{*date, *time, rest.substr(20, rest.size() - 22)};
}

// Both views point into the line handed to SplitCommand, so they must be used before that line
// changes or goes away.
struct CommandLine {
  std::string_view in;  // as written: it travels through the hand-over file
  int out = 0;
  std::string_view tail;  // command, blank, name
};
// "<n  IN-hh:mm:ss OUT-hh:mm:ss <command> <name>"
std::optional<CommandLine> SplitCommand(std::string_view line) {
  const std::size_t at = AfterRecordNumber(line);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view rest = line.substr(at);
  if (rest.substr(0, 3) != "IN-") return std::nullopt;
  const std::size_t blank = rest.find(' ', 3);
  // " OUT-" takes 5 characters and the clock 8, which puts the next blank at blank + 13. A bad OUT
  // time refuses the line, while the IN text is passed on unchecked and Take turns a bad one into
  // -1.
  if (blank == std::string_view::npos || rest.substr(blank, 5) != " OUT-" || rest.size() < blank + 14 ||
      rest[blank + 13] != ' ') {
    return std::nullopt;
  }
  const auto out = ParseClock(rest.substr(blank + 5, 8));
  if (!out) return std::nullopt;
  return CommandLine{rest.substr(3, blank - 3), *out, rest.substr(blank + 14)};
}

struct StepLine {
  std::string_view number;
  std::string_view text;
};
// " | n :<text> "
std::optional<StepLine> SplitStep(std::string_view line) {
  if (line.substr(0, 2) != " |") return std::nullopt;
  std::size_t i = 2;
  if (i < line.size() && (line[i] == ' ' || line[i] == '-')) ++i;
  const std::size_t digits = i;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
  // The closing blank is required and cut off, so a line that lost its end is not taken for a
  // whole one. In " | 2 : " the digits end at 4 and the size is 7, leaving 7 - 4 - 3 = 0
  // characters: the step was emptied.
  if (i == digits || line.substr(i, 2) != " :" || line.size() < i + 3 || line.back() != ' ') return std::nullopt;
  return StepLine{line.substr(digits, i - digits), line.substr(i + 2, line.size() - i - 3)};
}

// Line feeds in one line at a time and Take decides what it is. At most one of `open` and
// `in_unknown` is set, and it tells whom a step line or " >" belongs to. Problems go to `skipped`
// as they are noticed, which is not always in line order.
struct Reader {
  const std::string& file;
  const LogName& name;
  int year;
  std::vector<Skipped>& skipped;
  std::vector<LogSession> sessions;
  // Points into the last session's records. Adding a record or a session may move them, so
  // CloseOpen has to run before either is added.
  LogRecord* open = nullptr;   // a command record still waiting for " >"
  bool in_unknown = false;     // inside a record of a kind not known here
  int unread_from = 0;         // first of a run of lines not understood
  int unread_count = 0;

  void FlushUnread() {
    if (unread_count == 0) return;
    skipped.push_back({file, unread_from,
                       unread_count == 1 ? "line not understood"
                                         : std::to_string(unread_count) + " lines not understood"});
    unread_count = 0;
  }
  void Unread(int line) {
    if (unread_count == 0) unread_from = line;
    ++unread_count;
  }
  // The record was stored in its session when its first line was read, so it stays counted with
  // the changes seen so far; only the missing " >" is listed. After a proper end `open` is null
  // and nothing happens.
  void CloseOpen() {
    if (open) skipped.push_back({file, open->line, "record without its end (counted)"});
    open = nullptr;
  }
  // Only a command that comes before any header finds the list empty. The session made for it
  // takes month and day from the file name and keeps `header` false.
  LogSession& Session() {
    if (sessions.empty()) {
      LogSession s;
      s.date = Date{year, name.month, name.day};
      sessions.push_back(std::move(s));
    }
    return sessions.back();
  }

  // Returns false when the line is none of the known kinds.
  bool Take(const std::string& text, int line) {
    if (text == " >") {
      if (in_unknown) {
        in_unknown = false;
      } else if (open) {
        open = nullptr;
      } else {
        return false;
      }
      return true;
    }
    if (const auto m = SplitStep(text)) {
      // The unknown record was already listed at its first line, so its steps are swallowed
      // without another entry.
      if (in_unknown) return true;
      if (!open) return false;
      // More than two digits becomes 0 and fails the range test below, so a long run of digits
      // never reaches Number, where it could overflow.
      const int step = m->number.size() <= 2 ? Number(m->number) : 0;
      if (step < 1 || step > 20) {
        FlushUnread();
        skipped.push_back({file, line, "step number out of range"});
        return true;
      }
      open->changes.push_back({step, std::string(m->text)});
      return true;
    }
    // A header is complete on its one line and has no " >" of its own, so `open` stays null after
    // it and a step line that follows directly is not understood.
    if (const auto m = SplitHeader(text)) {
      CloseOpen();
      in_unknown = false;
      LogSession s;
      s.date = m->date;
      s.header = true;
      LogRecord r;
      r.line = line;
      r.header = true;
      r.in = r.out = m->time;
      static const std::string kSwitches = "ｵﾌﾟｼｮﾝｽｲｯﾁ=";
      const std::string rest{m->text};
      r.command = TrimRight(rest);
      // The options are what follows the "=", without one leading blank: " -K 2" becomes "-K 2".
      // The command keeps the whole text, switches included.
      const std::size_t at = rest.find(kSwitches);
      r.options = at == std::string::npos ? "" : TrimRight(rest.substr(at + kSwitches.size()));
      if (!r.options.empty() && r.options.front() == ' ') r.options.erase(0, 1);
      s.records.push_back(std::move(r));
      sessions.push_back(std::move(s));
      return true;
    }
    if (const auto m = SplitCommand(text)) {
      CloseOpen();
      in_unknown = false;
      LogRecord r;
      r.line = line;
      r.in = ParseClock(m->in).value_or(-1);
      r.out = m->out;
      const std::string rest{m->tail};
      const std::size_t space = rest.find(' ');
      // The first blank ends the command and later blanks stay inside the name. Without a blank,
      // `space` is npos and substr takes the whole tail.
      r.command = rest.substr(0, space);
      r.name = space == std::string::npos ? "" : TrimRight(rest.substr(space + 1));
      LogSession& s = Session();
      s.records.push_back(std::move(r));
      open = &s.records.back();
      return true;
    }
    // A second "<" means another record may start within this line. Such a line is refused here,
    // so that Line can cut up to that "<" and try again instead of losing the record.
    if (!text.empty() && text.front() == '<' && text.find('<', 1) == std::string::npos) {
      // A record of a kind this report does not know: passed over whole.
      CloseOpen();
      FlushUnread();
      skipped.push_back({file, line, "record of an unknown kind"});
      in_unknown = true;
      return true;
    }
    return false;
  }

  void Line(std::string text, int line) {
    // A record cut short (a full disk, a writer killed half-way) is skipped
    // whole and listed. The kit's next writer starts its record on a line of
    // its own, but a log from an older kit may run on into the next "<".
    while (!Take(text, line)) {
      // Searching from 1 passes over the text's own leading "<", so each round shortens the text
      // and the loop ends. A line counted as unread therefore holds no "<" at all.
      const std::size_t next = text.find('<', 1);
      if (next == std::string::npos) {
        Unread(line);
        return;
      }
      FlushUnread();
      skipped.push_back({file, line, "text cut short before a record"});
      text.erase(0, next);
    }
    FlushUnread();
  }
};

}  // namespace

std::string DateText(const Date& d) {
  // The remainders below cap the digits, so the text fits the buffer even for a date that did not
  // come from ParseDate.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year % 10000, d.month % 100, d.day % 100);
  return buf;
}

std::optional<Date> ParseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (!IsDigits(text.substr(0, 4)) || !IsDigits(text.substr(5, 2)) || !IsDigits(text.substr(8, 2))) return std::nullopt;
  const Date d{Number(text.substr(0, 4)), Number(text.substr(5, 2)), Number(text.substr(8, 2))};
  // The month is tested before DaysInMonth uses it as an index. 2026-02-29 is refused, 2024-02-29
  // passes.
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month)) return std::nullopt;
  return d;
}

// 86460 gives "24:01:00"; hours start again at 00 only after 99. A missing time must be sorted out
// before the call, as -1 would print "00:00:-1".
std::string ClockText(int seconds) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", (seconds / 3600) % 100, seconds / 60 % 60, seconds % 60);
  return buf;
}

std::optional<int> ParseClock(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  if (!IsDigits(text.substr(0, 2)) || !IsDigits(text.substr(3, 2)) || !IsDigits(text.substr(6, 2))) return std::nullopt;
  const int h = Number(text.substr(0, 2));
  const int m = Number(text.substr(3, 2));
  const int s = Number(text.substr(6, 2));
  // 24:00:00 is refused, so results run from 0 to 86399. A command from 23:59:00 to 00:01:00 thus
  // has an end (60) smaller than its start (86340) at this stage.
  if (h > 23 || m > 59 || s > 59) return std::nullopt;
  return h * 3600 + m * 60 + s;
}

std::optional<LogName> ParseLogName(std::string_view file_name) {
  constexpr std::size_t kTail = 8;  // mmdd.LOG
  // A name of just the tail is refused too, as it would leave an empty label.
  if (file_name.size() <= kTail) return std::nullopt;
  const std::string_view tail = file_name.substr(file_name.size() - kTail);
  std::string ext{tail.substr(4)};
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (ext != ".LOG" || !IsDigits(tail.substr(0, 4))) return std::nullopt;
  LogName n;
  n.label = std::string(file_name.substr(0, file_name.size() - kTail));
  n.month = Number(tail.substr(0, 2));
  n.day = Number(tail.substr(2, 2));
  // The name carries no year, so the day is checked against a leap year: 0229 passes, 0230 does
  // not.
  if (n.month < 1 || n.month > 12 || n.day < 1 || n.day > DaysInMonth(2000, n.month)) return std::nullopt;
  // The trainer's label is always 4 bytes of Shift-JIS.
  try {
    if (sjis::Sjis(n.label).size() != 4) return std::nullopt;
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
  return n;
}

std::vector<LogSession> ReadDailyLog(std::string_view bytes, const std::string& file, const LogName& name, int year,
                                     std::vector<Skipped>& skipped) {
  // Entries already in `skipped` belong to other files; the sort at the end must leave them where
  // they are.
  const std::size_t first_skipped = skipped.size();
  Reader r{file, name, year, skipped, {}};
  int line = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    ++line;
    // Cutting the raw bytes is sound because the second byte of a Shift-JIS character is 0x40 or
    // above and cannot be a line feed. It can be "|", so the parsing waits until the line is
    // UTF-8.
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) {
      // The last line has no line end: written only in part, unless it is the
      // record's closing " >".
      const std::string text = sjis::Utf8(bytes.substr(at));
      if (text == " >" || text == " >\r") {
        r.Line(" >", line);
      } else {
        r.FlushUnread();
        skipped.push_back({file, line, "last line cut short"});
      }
      break;
    }
    std::string_view raw = bytes.substr(at, end - at);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    r.Line(sjis::Utf8(raw), line);
    at = end + 1;
  }
  r.FlushUnread();
  r.CloseOpen();
  // A record without its end is noticed only when a later line starts another, so its entry may
  // follow ones for higher lines. Being stable, the sort keeps entries for the same line in the
  // order they were found.
  std::stable_sort(skipped.begin() + static_cast<std::ptrdiff_t>(first_skipped), skipped.end(),
                   [](const Skipped& a, const Skipped& b) { return a.line < b.line; });
  // A member is not moved by a plain return; without std::move every session would be copied.
  return std::move(r.sessions);
}

}  // namespace report
