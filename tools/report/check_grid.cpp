#include "tools/report/check_grid.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace report {

namespace {

// One record of a CSV: fields, quotes doubled inside quoted fields, CR LF or LF.
// Returns nothing at the end of the text.
std::optional<std::vector<std::string>> NextRecord(std::string_view csv, std::size_t& at) {
  if (at >= csv.size()) return std::nullopt;
  std::vector<std::string> fields(1);
  bool quoted = false;
  while (at < csv.size()) {
    const char c = csv[at++];
    if (quoted) {
      if (c != '"') {
        fields.back() += c;
      } else if (at < csv.size() && csv[at] == '"') {
        fields.back() += '"';
        ++at;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == '\n') {
      break;
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

// The check tool guards a text that a spreadsheet would take for a formula
// with a leading "'": the name is what follows it.
std::string Unguarded(const std::string& field) {
  if (field.size() >= 2 && field[0] == '\'' && std::string_view("=+-@\t\r").find(field[1]) != std::string_view::npos) {
    return field.substr(1);
  }
  return field;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "ドアに頭をぶつけない / No head strike" -> "ドアに頭をぶつけない"
std::string JapanesePart(const std::string& header) {
  const std::size_t at = header.find(" / ");
  return at == std::string::npos ? header : header.substr(0, at);
}

// "data/3-1/" -> "3-1": folders named in different ways on two command lines.
std::string FolderName(const std::string& path) {
  std::filesystem::path p = std::filesystem::path(path).lexically_normal();
  if (!p.has_filename()) p = p.parent_path();
  return p.filename().string();
}

bool IsOverallHeader(const std::string& header) {
  const std::string h = Lower(header);
  return h == "overall" || h.starts_with("overall ") || h.find("/ overall") != std::string::npos ||
         h.starts_with("総合");
}

std::optional<GridOutcome> CellOutcome(const std::string& cell) {
  if (cell.starts_with("合格")) return GridOutcome::kPass;
  if (cell.starts_with("不合格")) return GridOutcome::kFail;
  if (cell.starts_with("未到達")) return GridOutcome::kNotReached;
  return std::nullopt;
}

}  // namespace

CheckGrid ParseCheckGrid(std::string_view csv, const std::string& file, std::vector<Skipped>& skipped) {
  if (csv.starts_with("\xEF\xBB\xBF")) csv.remove_prefix(3);
  CheckGrid grid;
  grid.file = file;
  std::size_t at = 0;
  const std::vector<std::string> header = NextRecord(csv, at).value_or(std::vector<std::string>{});
  std::vector<std::pair<int, std::vector<std::string>>> rows;  // line, fields
  for (int line = 2; const auto fields = NextRecord(csv, at); ++line) {
    if (fields->size() == 1 && fields->front().empty()) continue;  // a blank line
    if (fields->size() != header.size()) {
      skipped.push_back({file, line, "row of " + std::to_string(fields->size()) + " fields, the header has " +
                                         std::to_string(header.size())});
      continue;
    }
    rows.emplace_back(line, std::move(*fields));
  }

  // The columns by their headers; a check is any other column of verdicts
  // only (a later grid's column of something else is passed over).
  int program_col = -1, run_col = -1, overall_col = -1, folder_col = -1;
  std::vector<std::size_t> check_cols;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string& h = header[i];
    const int col = static_cast<int>(i);
    const bool verdicts = std::all_of(rows.begin(), rows.end(), [&](const auto& r) { return CellOutcome(r.second[i]).has_value(); });
    if (h == "program" && program_col < 0) {
      program_col = col;
    } else if (h == "run" || h == "folder") {
      (h == "run" ? run_col : folder_col) = col;
    } else if (IsOverallHeader(h) && overall_col < 0) {
      overall_col = col;
    } else if (verdicts) {
      check_cols.push_back(i);
      grid.checks.push_back(JapanesePart(h));
    }
  }
  if (program_col < 0 || check_cols.empty()) {
    throw std::runtime_error(file + ": not a rikoro-check grid (a \"program\" column and checks)");
  }

  for (const auto& [line, fields] : rows) {
    GridRowVerdicts row;
    row.program = Unguarded(fields[static_cast<std::size_t>(program_col)]);
    if (run_col >= 0) row.run = Unguarded(fields[static_cast<std::size_t>(run_col)]);
    if (folder_col >= 0) row.folder = Unguarded(fields[static_cast<std::size_t>(folder_col)]);
    bool all_pass = true;
    for (std::size_t k = 0; k < check_cols.size(); ++k) {
      const GridOutcome outcome = *CellOutcome(fields[check_cols[k]]);
      all_pass = all_pass && outcome == GridOutcome::kPass;
      if (outcome == GridOutcome::kFail) row.failed.push_back(grid.checks[k]);
    }
    row.overall = !row.failed.empty() ? GridOutcome::kFail : all_pass ? GridOutcome::kPass : GridOutcome::kNotReached;
    // The grid's own overall verdict, where it has one, is the one shown.
    if (overall_col >= 0) {
      if (const auto o = CellOutcome(fields[static_cast<std::size_t>(overall_col)])) row.overall = *o;
    }
    grid.programs.emplace(row.program, std::move(row));
  }
  return grid;
}

const GridRowVerdicts* CheckGrid::Find(const std::string& program, const std::string& data_dir) const {
  const std::string dir = FolderName(data_dir);
  const auto of_dir = [&](const GridRowVerdicts& row) { return !dir.empty() && FolderName(row.folder) == dir; };
  const auto [from, to] = programs.equal_range(program);
  for (auto it = from; it != to; ++it)
    if (of_dir(it->second)) return &it->second;
  // A grid that names the folder has no other program of it; one of other
  // folders only is taken when no other folder has that name too.
  const bool grid_has_dir = std::any_of(programs.begin(), programs.end(), [&](const auto& p) { return of_dir(p.second); });
  return !grid_has_dir && from != to && std::next(from) == to ? &from->second : nullptr;
}

}  // namespace report
