#include "tools/check/run_many.h"

#include <stdlib.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/text/sjis.h"

namespace check {

namespace {

namespace fs = std::filesystem;

// A thread's own directory for the hand-over file, removed at the end.
struct WorkDir {
  fs::path path;
  WorkDir() {
    std::string pattern = (fs::temp_directory_path() / "rikoro-check-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    path = pattern;
  }
  ~WorkDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
};

// The host name of a program as the plant's heading shows it.
std::string SjisName(const std::string& utf8) {
  try {
    return sjis::Sjis(utf8);
  } catch (const std::exception&) {
    return std::string(1, '?');
  }
}

// The row is drawn here, on the judging thread, and the run let go.
JudgedProgram RunOne(const RunSettings& s, const ProgramFile& program, const WorkDir& work) {
  GridRow row;
  row.name = program.file.filename().string();
  row.folder = program.folder;
  StepTexts steps;
  try {
    steps = ReadSavedProgram(program.file);
  } catch (const std::runtime_error& e) {
    JudgedProgram j;
    j.row.name = row.name;
    j.unreadable = e.what();
    return j;
  }
  row.run = RunSavedProgram(s.plant, steps, SjisName(row.name), s.minutes, s.mat, work.path);
  row.verdicts = Judge(row.run, s.limits);
  return {DrawRow(row, ChecklistOf(s.plant, s.limits)), ""};
}

// The rows between the threads that judge them and the one that takes them.
struct Handover {
  std::mutex mu;
  std::condition_variable changed;
  std::map<std::size_t, JudgedProgram> done;  // judged, waiting for their turn
  std::size_t next_start = 0;
  std::size_t next_take = 0;
  std::exception_ptr failed;
  bool stop = false;  // the taker is done
};

void Judging(const RunSettings& s, const std::vector<ProgramFile>& programs, Handover& h, std::size_t window) {
  try {
    WorkDir work;
    for (;;) {
      std::size_t i = 0;
      {
        std::unique_lock lock(h.mu);
        h.changed.wait(lock, [&] {
          return h.stop || h.failed || h.next_start >= programs.size() || h.next_start < h.next_take + window;
        });
        if (h.stop || h.failed || h.next_start >= programs.size()) return;
        i = h.next_start++;
      }
      JudgedProgram j = RunOne(s, programs[i], work);
      {
        std::lock_guard lock(h.mu);
        h.done.emplace(i, std::move(j));
      }
      h.changed.notify_all();
    }
  } catch (...) {
    std::lock_guard lock(h.mu);
    if (!h.failed) h.failed = std::current_exception();
    h.changed.notify_all();
  }
}

}  // namespace

unsigned DefaultJobs() {
#ifdef __EMSCRIPTEN__
  return 1;  // the page's build has no threads
#else
  // Each thread holds a machine and its run, about 12 MB in PLANT2: four keep a
  // school's check near 60 MB.
  return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
#endif
}

void RunEach(const RunSettings& s, const std::vector<ProgramFile>& programs, const std::function<void(JudgedProgram&)>& take) {
  if (s.jobs <= 1 || programs.size() <= 1) {
    WorkDir work;
    for (const ProgramFile& p : programs) {
      JudgedProgram j = RunOne(s, p, work);
      take(j);
    }
    return;
  }
  Handover h;
  const std::size_t window = 2 * static_cast<std::size_t>(s.jobs);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < s.jobs && t < programs.size(); ++t) {
    threads.emplace_back([&] { Judging(s, programs, h, window); });
  }
  std::exception_ptr taking;
  try {
    for (std::size_t i = 0; i < programs.size(); ++i) {
      JudgedProgram j;
      {
        std::unique_lock lock(h.mu);
        h.changed.wait(lock, [&] { return h.failed || h.done.contains(i); });
        if (!h.done.contains(i)) break;
        j = std::move(h.done.at(i));
        h.done.erase(i);
        h.next_take = i + 1;
      }
      h.changed.notify_all();
      take(j);
    }
  } catch (...) {
    taking = std::current_exception();
  }
  {
    std::lock_guard lock(h.mu);
    h.stop = true;
  }
  h.changed.notify_all();
  for (std::thread& t : threads) t.join();
  if (taking) std::rethrow_exception(taking);
  if (h.failed && h.next_take < programs.size()) std::rethrow_exception(h.failed);
}

}  // namespace check
