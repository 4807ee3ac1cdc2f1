#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "tools/check/grid.h"
#include "tools/check/verdict_tally.h"
#include "tools/common/html_text.h"

namespace check {

namespace {

using tools::HtmlEscape;

constexpr double kBefore = 10;  // seconds of chart before a failure
constexpr double kAfter = 2;
constexpr double kMarkedSpan = 1;  // the steps that ran this long before a failure are marked

std::string Utf8Step(const std::string& sjis_text) {
  try {
    return sjis::Utf8(sjis_text);
  } catch (const std::exception&) {
    return "?";
  }
}

std::string N(double v) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(1);
  s << v;
  return s.str();
}

// A signal over time: (time, value) from its first change on, value 0 before.
struct Trace {
  std::string label;
  std::string colour;
  double top = 1;  // the value drawn at the top of the row
  std::vector<std::pair<double, double>> points;
};

std::vector<Trace> TracesOf(const RunRecord& run) {
  std::vector<Trace> traces;
  if (run.plant <= 2) {
    traces = {{"出力1", "#c00", 1, {}}, {"マット", "#06c", 1, {}}, {"ドア", "#093", 48, {}}};
  } else {
    const char* colours[] = {"#093", "#c90", "#c00", "#093", "#c90", "#c00"};
    const char* labels[] = {"1 南北青", "2 南北黄", "3 南北赤", "4 東西青", "5 東西黄", "6 東西赤"};
    for (int i = 0; i < 6; ++i) traces.push_back({labels[i], colours[i], 1, {}});
  }
  for (const Event& e : run.events) {
    if (e.kind == "out" && e.args.size() >= 2 && e.args[0] == "40") {
      const int b = static_cast<int>(std::strtol(e.args[1].c_str(), nullptr, 16));
      if (run.plant <= 2) {
        traces[0].points.push_back({e.t, static_cast<double>(b & 1)});
      } else {
        for (int i = 0; i < 6; ++i) traces[static_cast<std::size_t>(i)].points.push_back({e.t, static_cast<double>((b >> i) & 1)});
      }
    } else if (run.plant <= 2 && e.kind == "mat") {
      traces[1].points.push_back({e.t, static_cast<double>(e.Arg(0))});
    } else if (run.plant <= 2 && e.kind == "door") {
      traces[2].points.push_back({e.t, static_cast<double>(e.Arg(0))});
    }
  }
  return traces;
}

// The ports around the failure at `t`, as a small SVG chart.
std::string Chart(const RunRecord& run, double t) {
  const double from = std::max(0.0, t - kBefore);
  const double to = t + kAfter;
  const int left = 70, width = 420, row_h = 22;
  const std::vector<Trace> traces = TracesOf(run);
  const int height = row_h * static_cast<int>(traces.size()) + 18;
  auto x = [&](double s) { return left + (std::clamp(s, from, to) - from) / (to - from) * width; };
  std::ostringstream svg;
  svg << "<svg class=\"chart\" width=\"" << left + width + 10 << "\" height=\"" << height << "\" viewBox=\"0 0 "
      << left + width + 10 << " " << height << "\">";
  for (std::size_t i = 0; i < traces.size(); ++i) {
    const Trace& tr = traces[i];
    const double base = row_h * static_cast<double>(i + 1) - 4;
    auto y = [&](double v) { return base - v / tr.top * (row_h - 8); };
    svg << "<text x=\"2\" y=\"" << base << "\">" << HtmlEscape(tr.label) << "</text>";
    svg << "<line class=\"base\" x1=\"" << left << "\" y1=\"" << base << "\" x2=\"" << left + width << "\" y2=\"" << base << "\"/>";
    double value = 0;
    std::string path = "M" + N(x(from)) + " ";
    bool started = false;
    for (const auto& [when, v] : tr.points) {
      if (when <= from) {
        value = v;
        continue;
      }
      if (!started) {
        path += N(y(value));
        started = true;
      }
      if (when > to) break;
      path += " L" + N(x(when)) + " " + N(y(value)) + " L" + N(x(when)) + " " + N(y(v));
      value = v;
    }
    if (!started) path += N(y(value));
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
  std::set<int> ran;
  int current = 0;
  for (const Event& e : run.events) {
    if (e.kind != "step") continue;
    if (e.t > t) break;
    current = e.Arg(0);
    if (e.t >= t - kMarkedSpan) ran.insert(current);
  }
  if (current != 0) ran.insert(current);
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

std::string OverallCell(Outcome overall) {
  switch (overall) {
    case Outcome::kPass: return "<td class=\"pass overall\">○ 合格</td>";
    case Outcome::kNotReached: return "<td class=\"none overall\">－ 未到達</td>";
    case Outcome::kFail: return "<td class=\"fail overall\">× 不合格</td>";
  }
  return "";
}

const char* kStyle = R"(
body { font-family: "IPAexGothic", "Noto Sans CJK JP", sans-serif; margin: 1.5em; color: #111; }
h1 { font-size: 1.3em; } h2 { font-size: 1.1em; margin-top: 1.5em; }
.en { color: #555; font-weight: normal; font-size: 0.85em; }
table.grid { border-collapse: collapse; font-size: 0.85em; }
table.grid th, table.grid td { border: 1px solid #888; padding: 3px 6px; vertical-align: top; }
table.grid th { background: #eee; }
td.run, td.overall { white-space: nowrap; } td.overall { font-weight: bold; }
td.pass { background: #dfd; } td.fail { background: #fdd; } td.none { background: #f4f4f4; color: #666; }
.failure { page-break-inside: avoid; border-top: 1px solid #ccc; margin-top: 1em; padding-top: 0.5em; display: flex; gap: 2em; flex-wrap: wrap; }
.chart text { font-size: 11px; } .chart path { fill: none; stroke-width: 2; } .chart path.area { stroke: none; fill-opacity: 0.25; }
.chart line.base { stroke: #ddd; } .chart line.fail { stroke: #c00; stroke-dasharray: 3 2; }
ol.steps { font-family: monospace; margin: 0; padding-left: 2.5em; }
ol.steps li.ran { background: #fcc; font-weight: bold; }
@media print { body { margin: 0; } }
)";

}  // namespace

std::string GridHtml(const Grid& grid) {
  std::ostringstream h;
  const std::string plant = "PLANT" + std::to_string(grid.plant);
  h << "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\"><title>" << plant
    << " 動作チェック</title><style>" << kStyle << "</style></head><body>\n";
  h << "<h1>" << plant << " 動作チェック <span class=\"en\">Behaviour checklist, " << HtmlEscape(N(grid.minutes))
    << " machine minutes per program</span></h1>\n";
  h << "<table class=\"grid\"><tr><th>プログラム<br><span class=\"en\">Program</span></th><th>実行<br><span class=\"en\">Run</span></th><th>総合<br><span class=\"en\">Overall</span></th>";
  for (const Check& c : grid.checks) h << "<th>" << HtmlEscape(c.ja) << "<br><span class=\"en\">" << HtmlEscape(c.en) << "</span></th>";
  h << "</tr>\n";
  for (const GridRow& row : grid.rows) {
    h << "<tr><td>" << HtmlEscape(row.name) << "</td><td class=\"run\">" << HtmlEscape(EndingJa(row.run)) << "</td>"
      << OverallCell(Overall(row.verdicts));
    for (const Verdict& v : row.verdicts) {
      switch (v.outcome) {
        case Outcome::kPass: h << "<td class=\"pass\">○ 合格</td>"; break;
        case Outcome::kNotReached: h << "<td class=\"none\">－ 未到達<br>" << HtmlEscape(v.what) << "</td>"; break;
        case Outcome::kFail: h << "<td class=\"fail\">× " << HtmlEscape(FailureText(v)) << "</td>"; break;
      }
    }
    h << "</tr>\n";
  }
  h << "</table>\n";
  h << "<h2>不合格の場面 <span class=\"en\">Failures: ports around the first failure, steps that ran marked</span></h2>\n";
  for (const GridRow& row : grid.rows) {
    for (std::size_t i = 0; i < row.verdicts.size() && i < grid.checks.size(); ++i) {
      const Verdict& v = row.verdicts[i];
      if (v.outcome != Outcome::kFail) continue;
      h << "<div class=\"failure\"><div><b>" << HtmlEscape(row.name) << "</b>: " << HtmlEscape(grid.checks[i].ja) << "<br>"
        << HtmlEscape(FailureText(v)) << "<br>" << Chart(row.run, v.time) << "</div><div>"
        << Steps(row.run, v.time) << "</div></div>\n";
    }
  }
  h << "</body></html>\n";
  return h.str();
}

}  // namespace check
