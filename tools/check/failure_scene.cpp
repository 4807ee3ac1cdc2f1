// The moment of a failure in the grid's page: a timing chart of the outputs
// around it and the program's steps, those that ran then marked.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "tools/check/grid.h"
#include "tools/check/verdict_tally.h"
#include "tools/writers/html_text.h"

namespace check {

namespace {

using tools::HtmlEscape;

constexpr double kBefore = 10;  // seconds of chart before a failure
constexpr double kAfter = 2;
constexpr double kMarkedSpan = 1;  // the steps that ran this long before a failure are marked

// Converts one step's text for the page. The conversion throws on text it cannot read, and the
// catch turns that step alone into "?", so one bad step does not cost the row its whole scene.
std::string Utf8Step(const std::string& sjis_text) {
  try {
    return sjis::Utf8(sjis_text);
  } catch (const std::exception&) {
    return "?";
  }
}

// One decimal, fixed notation, for SVG coordinates and the two time labels: 420 gives "420.0".
// Fixed form keeps exponents out of the path data.
std::string N(double v) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(1);
  s << v;
  return s.str();
}

// A signal over time: (time, value) from its first change on, value 0 before.
struct Trace {
  // Drawn to the left of the row. Chart escapes it, so it is held as plain text.
  std::string label;
  std::string colour;
  double top = 1;  // the value drawn at the top of the row
  // In event order, which is time order. Chart depends on that when it looks for the value at its
  // left edge and when it stops at its right edge.
  std::vector<std::pair<double, double>> points;
};

// Picks the rows for the plant first, then walks the events once and appends a point to the row
// each one belongs to. The event loop addresses rows by index, so the order of the lists here and
// the indices below must change together.
std::vector<Trace> TracesOf(const RunRecord& run) {
  std::vector<Trace> traces;
  // The outputs drawn first (`outputs` of them), then the plant's own signal.
  std::size_t outputs = 1;
  if (run.plant <= 2) {
    traces = {{"出力1", "#c00", 1, {}}, {"マット", "#06c", 1, {}}, {"ドア", "#093", 48, {}}};
  } else if (run.plant == 5 || run.plant == 6) {
    traces = {{"1 警報灯左", "#c00", 1, {}}, {"2 警報灯右", "#c00", 1, {}}, {"3 警報音", "#c90", 1, {}},
              {"検知", "#06c", 1, {}}, {"遮断機", "#093", 40, {}}};
    // Rows 0 to 2 take bits 0 to 2 of the output byte; the detector is row 3 and the barrier row
    // 4.
    outputs = 3;
  } else if (run.plant == 7 || run.plant == 8) {
    traces = {{"1 街灯1", "#c90", 1, {}}};
    if (run.plant == 8) traces.push_back({"2 街灯2", "#c90", 1, {}});
    traces.push_back({"明るさ", "#06c", 5, {}});
    // The brightness row was pushed last and is no output bit, so it is left out: 1 output for
    // plant 7, 2 for plant 8.
    outputs = traces.size() - 1;
  } else {
    const char* colours[] = {"#093", "#c90", "#c00", "#093", "#c90", "#c00"};
    const char* labels[] = {"1 南北青", "2 南北黄", "3 南北赤", "4 東西青", "5 東西黄", "6 東西赤"};
    for (int i = 0; i < 6; ++i) traces.push_back({labels[i], colours[i], 1, {}});
  }
  for (const Event& e : run.events) {
    if (e.kind == "out" && e.args.size() >= 2 && e.args[0] == "40") {
      // The second argument is hexadecimal text. "05" is binary 101, so bits 0 and 2 give 1 and
      // bit 1 gives 0. Each output row gets a point at every write, even when its own bit did not
      // change.
      const int b = static_cast<int>(std::strtol(e.args[1].c_str(), nullptr, 16));
      if (run.plant <= 2) {
        traces[0].points.push_back({e.t, static_cast<double>(b & 1)});
      } else if (run.plant >= 5) {
        for (std::size_t i = 0; i < outputs; ++i) traces[i].points.push_back({e.t, static_cast<double>((b >> i) & 1)});
      } else {
        for (int i = 0; i < 6; ++i) traces[static_cast<std::size_t>(i)].points.push_back({e.t, static_cast<double>((b >> i) & 1)});
      }
    } else if (run.plant <= 2 && e.kind == "mat") {
      traces[1].points.push_back({e.t, static_cast<double>(e.Arg(0))});
    } else if (run.plant <= 2 && e.kind == "door") {
      traces[2].points.push_back({e.t, static_cast<double>(e.Arg(0))});
    } else if ((run.plant == 5 || run.plant == 6) && (e.kind == "detector" || e.kind == "barrier")) {
      traces[e.kind == "detector" ? 3 : 4].points.push_back({e.t, static_cast<double>(e.Arg(0))});
    } else if (run.plant >= 7 && e.kind == "light" && !e.args.empty()) {
      // Read as a floating-point number, unlike the whole-number arguments above, so a fraction in
      // the brightness is kept. The row is the last one for plant 7 and for plant 8, hence back().
      traces.back().points.push_back({e.t, std::strtod(e.args[0].c_str(), nullptr)});
    }
  }
  return traces;
}

// The ports around the failure at `t`, as a small SVG chart.
std::string Chart(const RunRecord& run, double t) {
  // Near the start of a run the chart begins at 0 instead of a negative time. A failure at 30
  // shows 20 to 32; one at 4 shows 0 to 6 on the same width, so its seconds are drawn wider.
  const double from = std::max(0.0, t - kBefore);
  const double to = t + kAfter;
  const int left = 70, width = 420, row_h = 22;
  const std::vector<Trace> traces = TracesOf(run);
  const int height = row_h * static_cast<int>(traces.size()) + 18;
  // Maps a time to a pixel and clamps it to the chart. With t = 30 the span is 12 seconds over 420
  // pixels, 35 a second, so the failure line falls at 70 + 10 * 35 = 420.
  auto x = [&](double s) { return left + (std::clamp(s, from, to) - from) / (to - from) * width; };
  std::ostringstream svg;
  svg << "<svg class=\"chart\" width=\"" << left + width + 10 << "\" height=\"" << height << "\" viewBox=\"0 0 "
      << left + width + 10 << " " << height << "\">";
  for (std::size_t i = 0; i < traces.size(); ++i) {
    const Trace& tr = traces[i];
    const double base = row_h * static_cast<double>(i + 1) - 4;
    // A value equal to `top` rises 14 pixels above the base line, which leaves a gap below the row
    // above. A door at 24 of 48 in the first row gives 18 - 7 = 11.
    auto y = [&](double v) { return base - v / tr.top * (row_h - 8); };
    svg << "<text x=\"2\" y=\"" << base << "\">" << HtmlEscape(tr.label) << "</text>";
    svg << "<line class=\"base\" x1=\"" << left << "\" y1=\"" << base << "\" x2=\"" << left + width << "\" y2=\"" << base << "\"/>";
    double value = 0;
    // Only the x of the starting point is known yet. Its y is added once the points up to `from`
    // have been passed and `value` holds what the signal was at the left edge.
    std::string path = "M" + N(x(from)) + " ";
    bool started = false;
    for (const auto& [when, v] : tr.points) {
      if (when <= from) {
        value = v;
        continue;
      }
      // This must come before the break below: when the next change lies beyond the right edge,
      // the path still needs its starting y.
      if (!started) {
        path += N(y(value));
        started = true;
      }
      if (when > to) break;
      // Two segments for each change, along at the old value and then straight up or down to the
      // new one, so the signal shows as steps and not as slopes.
      path += " L" + N(x(when)) + " " + N(y(value)) + " L" + N(x(when)) + " " + N(y(v));
      value = v;
    }
    // No change after `from`: the row is a flat line at the value held there, or at 0 if the
    // signal never had one.
    if (!started) path += N(y(value));
    // When the run ended before the right edge, the line stops at its end, so the chart shows no
    // signal for time that was not run.
    const double end = x(std::min(to, run.end));
    path += " L" + N(end) + " " + N(y(value));
    // The area under the line, so that a lit output stands out from a dark one.
    svg << "<path class=\"area\" d=\"" << path << " L" << N(end) << " " << base << " L" << N(x(from)) << " " << base
        << " Z\" style=\"fill:" << tr.colour << "\"/>";
    svg << "<path d=\"" << path << "\" stroke=\"" << tr.colour << "\"/>";
  }
  const double bottom = row_h * static_cast<double>(traces.size()) + 12;
  svg << "<line class=\"fail\" x1=\"" << N(x(t)) << "\" y1=\"2\" x2=\"" << N(x(t)) << "\" y2=\"" << bottom - 8 << "\"/>";
  svg << "<text x=\"" << left << "\" y=\"" << bottom + 4 << "\">" << N(from) << "秒</text>";
  svg << "<text x=\"" << left + width - 40 << "\" y=\"" << bottom + 4 << "\">" << N(to) << "秒</text>";
  svg << "</svg>";
  return svg.str();
}

// The program's steps, those that ran in the second before `t` marked.
std::string Steps(const RunRecord& run, double t) {
  // Steps that started within the marked span, as a set because a loop can start the same step
  // many times.
  std::set<int> ran;
  int current = 0;
  for (const Event& e : run.events) {
    if (e.kind != "step") continue;
    // Leaves the loop at the first step after the failure, which relies on events being in time
    // order.
    if (e.t > t) break;
    current = e.Arg(0);
    if (e.t >= t - kMarkedSpan) ran.insert(current);
  }
  // The step current at `t` may have started long before the span. If step 3 started at 5.0 and
  // nothing followed by 10.0, the loop did not insert it, yet it is the one running. 0 means no
  // step had started.
  if (current != 0) ran.insert(current);
  // Only the empty steps at the end are dropped. An empty one in the middle keeps its list item,
  // because the browser numbers the list and the numbers must match the step numbers. `run.steps`
  // is indexed from 1 to 20 here.
  int last = 1;
  for (int i = 1; i <= 20; ++i) {
    if (!run.steps[static_cast<std::size_t>(i)].empty()) last = i;
  }
  std::ostringstream out;
  out << "<ol class=\"steps\">";
  for (int i = 1; i <= last; ++i) {
    out << "<li" << (ran.contains(i) ? " class=\"ran\"" : "") << ">"
        << HtmlEscape(Utf8Step(run.steps[static_cast<std::size_t>(i)])) << "</li>";
  }
  out << "</ol>";
  return out.str();
}

}  // namespace

// Groups the failed verdicts by time, then draws a chart and a step list for each group. Verdict i
// belongs to check i, so both lists must be in the same order. Scenes come in the order of the
// checks, not of time, and a row without failures gives an empty string.
std::string FailureScenes(const GridRow& row, const std::vector<Check>& checks) {
  // Checks that failed at the same moment share one scene.
  std::vector<std::pair<double, std::string>> scenes;
  for (std::size_t i = 0; i < row.verdicts.size() && i < checks.size(); ++i) {
    const Verdict& v = row.verdicts[i];
    if (v.outcome != Outcome::kFail) continue;
    // Times are compared as the text the page shows, so two failures that would carry the same
    // heading share a scene. The chart uses the time of the first of them.
    auto same = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return Seconds(s.first) == Seconds(v.time); });
    if (same == scenes.end()) same = scenes.insert(scenes.end(), {v.time, ""});
    same->second += "<li>" + HtmlEscape(checks[i].ja) + "：" + HtmlEscape(FailureText(v)) + "</li>";
  }
  std::string html;
  for (const auto& [t, what] : scenes) {
    // `what` already holds escaped list items and goes in as it is; escaping it again would show
    // the tags as text.
    html += "<div class=\"failure\"><div><b>" + HtmlEscape(row.name) + "</b> " + HtmlEscape(Seconds(t)) + "秒<ul>" + what +
            "</ul>" + Chart(row.run, t) + "</div><div>" + Steps(row.run, t) + "</div></div>\n";
  }
  return html;
}

}  // namespace check
