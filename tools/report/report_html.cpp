// Japanese first, each heading with its English; no script, no font or
// picture from elsewhere: the timelines are inline SVG.
#include "tools/report/report_html.h"

#include <algorithm>
#include <cstdio>

#include "tools/writers/html_text.h"
#include "tools/report/command_words.h"

namespace report {

namespace {

using tools::HtmlEscape;

// Both texts go in as markup, unescaped, so a caller with text from a log escapes it first, as
// PupilSection does with the label.
std::string Heading(const char* tag, const std::string& ja, const std::string& en) {
  return std::string("<") + tag + ">" + ja + " <span class=\"en\">" + en + "</span></" + tag + ">\n";
}

// Cuts HH:MM:SS down to HH:MM, so 09:07:59 shows as 09:07: cut, not rounded. A negative time gives
// an empty text.
std::string Hm(int seconds) { return seconds < 0 ? "" : ClockText(seconds).substr(0, 5); }
std::string Hms(int seconds) { return seconds < 0 ? "" : ClockText(seconds); }
std::string N(int n) { return std::to_string(n); }

enum class Kind { kRun, kSave, kLoad, kSimulator, kStart, kOther };

// The header flag is tested first, so a start header counts as a start whatever its command holds.
// The names are compared byte for byte, full-width ＠ and half-width kana included; a command that
// matches none of them and is no simulator visit falls to kOther.
Kind KindOf(const CommandRow& c) {
  if (c.header || c.command == "ﾘｺﾛ君ｽﾀｰﾄ" || c.command == "ﾘｺﾛ君終了") return Kind::kStart;
  if (c.command == "＠実行") return Kind::kRun;
  if (c.command == "＠保存") return Kind::kSave;
  if (c.command == "＠呼出") return Kind::kLoad;
  if (SimulatorPlant(c.command)) return Kind::kSimulator;
  return Kind::kOther;
}

// The returned names are CSS classes in kStyle; Legend and Timeline both take them from here,
// which keeps a mark and its legend entry in one colour. A new Kind needs a case here, a rule in
// kStyle and an entry in Legend.
const char* KindClass(Kind k) {
  switch (k) {
    case Kind::kRun: return "run";
    case Kind::kSave: return "save";
    case Kind::kLoad: return "load";
    case Kind::kSimulator: return "sim";
    case Kind::kStart: return "start";
    case Kind::kOther: return "edit";
  }
  // Reached only by a value outside the enum. With no default in the switch, a compiler can warn
  // when a new Kind is left out.
  return "edit";
}

// ReportHtml puts this into the style element unescaped. The mark classes set the colour twice:
// `fill` colours the SVG circles of Timeline, `background` the HTML dots of Legend, so change both
// together.
constexpr const char* kStyle = R"(
@page { size: A4; margin: 14mm 12mm; }
* { box-sizing: border-box; }
body { font-family: "IPAexGothic", "IPAGothic", "Noto Sans CJK JP", "Hiragino Sans", "Yu Gothic", "Meiryo", sans-serif;
       font-size: 10pt; color: #111; margin: 0 auto; max-width: 186mm; padding: 6mm 0; line-height: 1.45; }
h1 { font-size: 17pt; margin: 0 0 2mm; border-bottom: 2px solid #245; }
h2 { font-size: 13pt; margin: 6mm 0 2mm; color: #245; border-bottom: 1px solid #9ab; }
h3 { font-size: 11pt; margin: 4mm 0 1.5mm; }
h4 { font-size: 10pt; margin: 3mm 0 1mm; }
.en { font-weight: normal; color: #567; font-size: 85%; }
table { border-collapse: collapse; width: 100%; margin: 1mm 0 2mm; }
th, td { border: 1px solid #9ab; padding: 0.8mm 1.5mm; text-align: right; }
th { background: #e8eef4; font-weight: bold; text-align: center; }
th .en { display: block; font-size: 75%; }
td.text { text-align: left; }
tr.total td { font-weight: bold; background: #f4f7fa; }
.meta { color: #345; margin: 0 0 2mm; }
.pupil { break-before: page; }
.day { break-inside: avoid; margin-bottom: 3mm; }
svg { width: 100%; height: auto; display: block; }
.records { font-size: 8.5pt; color: #333; margin: 0.5mm 0 0; }
.records span { white-space: nowrap; margin-right: 2.5mm; }
.legend span { margin-right: 4mm; white-space: nowrap; }
.dot { display: inline-block; width: 3mm; height: 3mm; border-radius: 50%; vertical-align: -0.3mm; margin-right: 1mm; }
.run { fill: #c62828; background: #c62828; } .save { fill: #1565c0; background: #1565c0; }
.load { fill: #2e7d32; background: #2e7d32; } .sim { fill: #ef6c00; background: #ef6c00; }
.edit { fill: #8a96a3; background: #8a96a3; } .start { fill: #333; background: #333; }
ol.program { font-family: monospace, "IPAexGothic", sans-serif; columns: 2; margin: 1mm 0; padding-left: 8mm; }
ol.program li.empty { color: #aaa; }
ul.skipped { font-size: 9pt; }
.none { color: #777; }
td.pass { background: #dfd; } td.fail { background: #fdd; } td.unreached { background: #f4f4f4; }
)";

std::string Legend() {
  std::string s = "<p class=\"legend\">";
  const std::pair<Kind, const char*> items[] = {{Kind::kRun, "実行 run"},       {Kind::kSave, "保存 save"},
                                                {Kind::kLoad, "呼出 load"},      {Kind::kSimulator, "シミュレータ simulator"},
                                                {Kind::kOther, "編集など edit, other"}, {Kind::kStart, "起動・終了 start, end"}};
  for (const auto& [kind, text] : items) {
    s += std::string("<span><i class=\"dot ") + KindClass(kind) + "\"></i>" + text + "</span>";
  }
  return s + "</p>\n";
}

// When a record's command began; a record without a command only has its end.
int StartOf(const CommandRow& c) { return c.in >= 0 && (c.header || !c.command.empty()) ? c.in : c.out; }

// The day's records on a line from the first to the last, with a tick each
// ten minutes (each hour on a long day) and a mark per record.
std::string Timeline(const DayRow& d, const std::vector<CommandRow>& records) {
  // Times map onto the 644 units between kLeft and kRight; the 28 left free at either side give
  // the centred labels of the outermost ticks room.
  constexpr int kLeft = 28, kRight = 672, kAxis = 30;  // in a picture 700 wide
  // Integer division rounds down to ten minutes: 09:07:30 is 32850 s, 32850 / 600 is 54, and 54 *
  // 600 is 09:00. A day without a first time starts at midnight.
  const int start = d.first < 0 ? 0 : d.first / 600 * 600;
  // At least ten minutes after the start, so `span` cannot be zero when `x` divides by it, even
  // for a day with a single record.
  int end = std::max(d.last, start + 600);
  // Rounds up to ten minutes: 09:42:10 becomes 09:50, while 09:40:00 stays as it is.
  end = (end + 599) / 600 * 600;
  const int span = end - start;
  // From 09:00 to 09:50 the span is 3000 s, so 09:25 lies at 28 + 1500 * 644 / 3000 = 350, the
  // middle of the picture.
  const auto x = [&](int t) { return kLeft + static_cast<double>(t - start) * (kRight - kLeft) / span; };
  // Ticks come every ten minutes up to a span of 90 minutes, every half hour up to four hours, and
  // hourly beyond. They are counted from `start`, not from the full hour: a long day that starts
  // at 09:10 has ticks at 09:10, 10:10 and so on.
  const int step = span > 4 * 3600 ? 3600 : span > 90 * 60 ? 1800 : 600;
  // Holds only numbers, class names and clock texts, which are short. snprintf would cut anything
  // longer and break the markup, so words from a log are appended to `s` instead.
  char buf[256];
  std::string s = "<svg viewBox=\"0 0 700 48\" role=\"img\" aria-label=\"" + DateText(d.date) + "\">";
  std::snprintf(buf, sizeof buf, "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"#567\"/>", kLeft, kAxis, kRight, kAxis);
  s += buf;
  for (int t = start; t <= end; t += step) {
    std::snprintf(buf, sizeof buf,
                  "<line x1=\"%.1f\" y1=\"%d\" x2=\"%.1f\" y2=\"%d\" stroke=\"#567\"/>"
                  "<text x=\"%.1f\" y=\"%d\" font-size=\"9\" text-anchor=\"middle\" fill=\"#345\">%s</text>",
                  x(t), kAxis, x(t), kAxis + 4, x(t), kAxis + 14, Hm(t).c_str());
    s += buf;
  }
  for (const CommandRow& c : records) {
    const int t = StartOf(c);
    // Without a time there is no place on the axis; the record gets no mark.
    if (t < 0) continue;
    const Kind k = KindOf(c);
    // Runs, saves, loads and simulator visits get larger marks in a higher row, so that a crowd of
    // edits at the same minute does not hide them.
    const double r = k == Kind::kOther || k == Kind::kStart ? 3 : 5;
    const double y = k == Kind::kOther || k == Kind::kStart ? kAxis - 6 : kAxis - 14;
    std::snprintf(buf, sizeof buf, "<circle class=\"%s\" cx=\"%.1f\" cy=\"%.1f\" r=\"%.0f\" fill-opacity=\"0.85\"><title>",
                  KindClass(k), x(t), y, r);
    // The tooltip words: a header reads as a start, and a record for which CommandWords gives
    // nothing as a listing. The joined text is escaped as a whole below, since command and program
    // come from the log.
    const std::string words = c.header ? "起動" : CommandWords(c);
    const bool named = k != Kind::kSave && k != Kind::kLoad && !c.program.empty();
    s += buf + HtmlEscape(Hms(t) + " " + (words.empty() ? "一覧" : words) + (named ? "（" + c.program + "）" : "")) + "</title></circle>";
  }
  return s + "</svg>\n";
}

// Gives the nine cells that match the first nine headings of ClassTable, in that order.
// `first_cell` goes in as markup because the total row passes a span, so a pupil's label must be
// escaped by the caller.
std::string SummaryCells(const std::string& first_cell, int days, const DayRow& t, int minutes) {
  return "<td class=\"text\">" + first_cell + "</td><td>" + N(days) + "</td><td>" + N(t.sessions) + "</td><td>" +
         N(t.commands) + "</td><td>" + N(t.runs) + "</td><td>" + N(t.saves) + "</td><td>" + N(t.loads) + "</td><td>" +
         N(t.simulator_visits) + "</td><td>" + N(minutes) + "</td>";
}

// The checklist's cells of a pupil: the program, the verdict, the checks it failed.
std::string VerdictCells(const ClassReport& r, const std::optional<GridRowVerdicts>& v) {
  // One cell across the three grid columns keeps the row as wide as the others. ClassTable calls
  // this only when `r.grid` is set, which the code below relies on when it reads the number of
  // checks.
  if (!v) return "<td class=\"text none\" colspan=\"3\">グリッドにない <span class=\"en\">not in the grid</span></td>";
  std::string verdict, cls;
  switch (v->overall) {
    case GridOutcome::kPass: verdict = "合格", cls = "pass"; break;
    case GridOutcome::kFail: verdict = "不合格", cls = "fail"; break;
    case GridOutcome::kNotReached: verdict = "未到達", cls = "unreached"; break;
  }
  // Every check failed: how the run ended says more than the list.
  std::string failed;
  // With six checks and six failed the cell says "all" and how the run ended; with five failed it
  // lists those five. A grid of one check names that check, since "all" would tell less.
  if (v->failed.size() > 1 && v->failed.size() == r.grid->checks.size()) {
    failed = "すべて <span class=\"en\">all</span>" + (v->run.empty() ? "" : "（" + HtmlEscape(v->run) + "）");
  } else {
    for (const std::string& f : v->failed) failed += (failed.empty() ? "" : "、") + HtmlEscape(f);
  }
  return "<td class=\"text\">" + HtmlEscape(v->program) + "</td><td class=\"text " + cls + "\">" + verdict +
         "</td><td class=\"text\">" + failed + "</td>";
}

std::string ClassTable(const ClassReport& r) {
  std::string s = Heading("h2", "クラス一覧", "Class summary");
  s += "<table><tr><th>ラベル<span class=\"en\">Label</span></th><th>日数<span class=\"en\">Days</span></th>"
       "<th>起動<span class=\"en\">Sessions</span></th><th>操作<span class=\"en\">Commands</span></th>"
       "<th>実行<span class=\"en\">Runs</span></th><th>保存<span class=\"en\">Saves</span></th>"
       "<th>呼出<span class=\"en\">Loads</span></th><th>ｼﾐｭﾚｰﾀ<span class=\"en\">Simulator visits</span></th>"
       "<th>作業（分）<span class=\"en\">Minutes on task</span></th>";
  // These three headings, the cells from VerdictCells and the colspan of the total row depend on
  // the same condition and must keep the same width.
  if (r.grid) {
    s += "<th>プログラム<span class=\"en\">Latest checked program</span></th><th>動作チェック<span class=\"en\">Checklist</span></th>"
         "<th>不合格のチェック<span class=\"en\">Failed checks</span></th>";
  }
  s += "</tr>\n";
  // Collects only the counts that SummaryCells reads; its other fields stay at their defaults.
  // Days and minutes are summed beside it.
  DayRow all;
  int days = 0, minutes = 0;
  for (const PupilReport& p : r.pupils) {
    int m = 0;
    // Added up from the days' own minutes, so the class table agrees with the sum of the figures
    // that PupilSection prints for the days.
    for (const DayRow& d : p.days) m += d.Minutes();
    s += "<tr>" + SummaryCells(HtmlEscape(p.label), static_cast<int>(p.days.size()), p.total, m) +
         (r.grid ? VerdictCells(r, p.verdicts) : "") + "</tr>\n";
    all.sessions += p.total.sessions;
    all.commands += p.total.commands;
    all.runs += p.total.runs;
    all.saves += p.total.saves;
    all.loads += p.total.loads;
    all.simulator_visits += p.total.simulator_visits;
    days += static_cast<int>(p.days.size());
    minutes += m;
  }
  s += "<tr class=\"total\">" + SummaryCells("合計 <span class=\"en\">Total</span>", days, all, minutes) +
       (r.grid ? "<td colspan=\"3\"></td>" : "") + "</tr>\n";
  s += "</table>\n";
  if (r.grid) {
    s += "<p class=\"meta\">動作チェック <span class=\"en\">Checklist grid</span>: " + HtmlEscape(r.grid->file) +
         "（生徒ごとに、記録の最後に持っていたプログラムのうちグリッドにあるもの <span class=\"en\">each pupil's latest program "
         "that the grid holds</span>）</p>\n";
  }
  return s;
}

// Builds one pupil's part in page order: the days with timelines, visits by plant, the last
// program, the most changed steps. The `pupil` class starts it on a new printed page.
std::string PupilSection(const PupilReport& p) {
  std::string s = "<section class=\"pupil\">\n" + Heading("h2", HtmlEscape(p.label), "Pupil or group");

  s += Heading("h3", "日ごとの操作", "Commands by day") + Legend();
  // `days` and `day_records` run in parallel: the same index must mean the same day in both.
  for (std::size_t i = 0; i < p.days.size(); ++i) {
    const DayRow& d = p.days[i];
    s += "<div class=\"day\"><h4>" + DateText(d.date) + "　" + Hm(d.first) + "–" + Hm(d.last) + "　作業 " + N(d.Minutes()) +
         "分 <span class=\"en\">" + N(d.Minutes()) + " min on task (" + N(d.SpanMinutes()) + " from first to last), " +
         N(d.sessions) + " session(s), " + N(d.commands) + " command(s)</span></h4>\n";
    s += Timeline(d, p.day_records[i]);
    s += "<p class=\"records\">";
    for (const CommandRow& c : p.day_records[i]) {
      // A listing shown again is no command of the pupil's.
      const std::string words = CommandWords(c);
      // Timeline still marks such a record, so a day can show more marks than words.
      if (!words.empty()) s += "<span>" + Hm(StartOf(c)) + " " + HtmlEscape(words) + "</span>";
    }
    s += "</p></div>\n";
  }

  s += Heading("h3", "実行とシミュレータ", "Runs and simulator visits by plant");
  // Plants 1 to 4 have a column even without visits, and a higher number widens the table: a visit
  // to plant 6 gives six columns.
  int top_plant = 4;
  for (const auto& [plant, count] : p.visits_by_plant) top_plant = std::max(top_plant, plant);
  s += "<table><tr><th>実行<span class=\"en\">Runs</span></th>";
  for (int n = 1; n <= top_plant; ++n) s += "<th>PLANT" + N(n) + "<span class=\"en\">visits</span></th>";
  s += "</tr><tr><td>" + N(p.total.runs) + "</td>";
  for (int n = 1; n <= top_plant; ++n) {
    // A plant without visits has no entry, and shows as 0.
    const auto it = p.visits_by_plant.find(n);
    s += "<td>" + N(it == p.visits_by_plant.end() ? 0 : it->second) + "</td>";
  }
  s += "</tr></table>\n";

  s += Heading("h3", "最後に記録されたプログラム", "Program as last logged");
  s += "<p class=\"meta\">" + std::string(p.program_name.empty() ? "（名前なし <span class=\"en\">no name</span>）"
                                                                  : "ﾌﾟﾛｸﾞﾗﾑ " + HtmlEscape(p.program_name)) +
       "　" + DateText(p.program_date) + " " + Hms(p.program_time) + "</p>\n<ol class=\"program\">";
  // Steps are numbered from 1 and entry 0 is not shown, so `program` must hold at least 21
  // entries. An empty step still gets its list item; without it the browser's numbering would slip
  // from the step numbers.
  for (int i = 1; i <= 20; ++i) {
    const std::string& step = p.program[static_cast<std::size_t>(i)];
    s += step.empty() ? "<li class=\"empty\">—</li>" : "<li>" + HtmlEscape(step) + "</li>";
  }
  s += "</ol>\n";

  s += Heading("h3", "よく変えたステップ", "Steps changed most often");
  std::vector<std::pair<int, PupilReport::StepEdits>> changed(p.changes_by_step.begin(), p.changes_by_step.end());
  // Highest count first. The stable sort leaves steps with equal counts in the order in which
  // `changes_by_step` gave them.
  std::stable_sort(changed.begin(), changed.end(), [](const auto& a, const auto& b) { return a.second.count > b.second.count; });
  if (changed.empty()) {
    s += "<p class=\"none\">変更なし <span class=\"en\">no step changed</span></p>\n";
  } else {
    s += "<table><tr><th>ステップ<span class=\"en\">Step</span></th><th>回数<span class=\"en\">Changes</span></th>"
         "<th>最後に入れた内容<span class=\"en\">Last text put in</span></th></tr>\n";
    // At most five rows; a pupil who changed fewer steps gets fewer.
    for (std::size_t i = 0; i < changed.size() && i < 5; ++i) {
      const std::string& text = changed[i].second.last_text;
      // An empty last text means that the step was cleared, and is said in words so the cell does
      // not look like missing data.
      s += "<tr><td>" + N(changed[i].first) + "</td><td>" + N(changed[i].second.count) + "</td><td class=\"text\">" +
           (text.empty() ? "（空 <span class=\"en\">emptied</span>）" : HtmlEscape(text)) + "</td></tr>\n";
    }
    s += "</table>\n";
  }
  return s + "</section>\n";
}

}  // namespace

// Joins the whole page in memory: head and style, class table, a section for each pupil, then the
// notes. The data directory and the notes are escaped here, the pupils' texts where their cells
// are built.
std::string ReportHtml(const ClassReport& r, const std::string& data_dir) {
  // With only a first day the period reads "2026-04-01 – ", open at the end; with neither bound
  // the next line replaces the lone dash.
  std::string period = (r.from ? DateText(*r.from) : "") + " – " + (r.to ? DateText(*r.to) : "");
  if (!r.from && !r.to) period = "全期間 <span class=\"en\">all days</span>";
  std::string s = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
                  "<title>学習の記録 Class report</title>\n<style>" +
                  std::string(kStyle) + "</style>\n</head>\n<body>\n";
  s += Heading("h1", "学習の記録", "Class report");
  s += "<p class=\"meta\">データ <span class=\"en\">Data</span>: " + HtmlEscape(data_dir) + "　期間 <span class=\"en\">Period</span>: " +
       period + "　記録ファイル <span class=\"en\">Log files</span>: " + N(r.files) + "</p>\n";
  s += ClassTable(r);
  for (const PupilReport& p : r.pupils) s += PupilSection(p);
  s += "<section>\n" + Heading("h2", "読み飛ばした行と注意", "Skipped lines and notes");
  if (r.skipped.empty()) {
    s += "<p class=\"none\">なし <span class=\"en\">none</span></p>\n";
  } else {
    s += "<ul class=\"skipped\">\n";
    for (const Skipped& k : r.skipped) {
      s += "<li>" + HtmlEscape(k.file);
      if (k.line > 0) {
        s += ':';
        s += N(k.line);
      }
      s += " — " + HtmlEscape(k.why) + "</li>\n";
    }
    s += "</ul>\n";
  }
  return s + "</section>\n</body>\n</html>\n";
}

}  // namespace report
