#include "platform/host/terminal_backend.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <string>

#include "platform/host/terminal_keys.h"
#include "platform/host/terminal_screen.h"
#include "platform/host/terminal_tty.h"
#include "platform/machine/kit_end.h"

namespace platform {
namespace {

using terminal::KeyDecoder;
using terminal::RawTerminal;
using terminal::TermGrid;
using terminal::TermScreen;

constexpr char kClear[] = "\x1b[0m\x1b[2J";
// A Shift+key comes in one piece from a terminal. What follows SHIFT down
// waits this long, so that the program sees SHIFT first and shows it (the
// key row's second page) before the key's command starts.
constexpr double kShiftLead = 0.05;
constexpr double kLookInterval = 0.001;

class TerminalBackend final : public Backend {
 public:
  TerminalBackend() {
    const char* term = std::getenv("TERM");
    keys_.linux_console = term != nullptr && std::string(term) == "linux";
    Fit();
    WaitUntilLargeEnough();
  }

  bool RealTime() const override { return true; }
  void Present(const Frame&, const BoardState&) override {}  // the planes come instead
  bool WantsPlanes() const override { return true; }

  void PresentPlanes(const TextPlane& text, const GraphicsPlane& graphics, const BoardState& board) override {
    // The status is drawn over the last row: that row is built again while it shows.
    std::string status = terminal::ClockStatus(board.rate_shift, board.paused);
    if (!status.empty() || !status_.empty()) terminal::RedoRow(memo_, kTextRows);
    terminal::BuildGrid(text, graphics, wanted_, memo_);
    terminal::ShowStatus(wanted_, status);
    status_ = std::move(status);
    have_wanted_ = true;
    if (!too_small_) Send(terminal::DrawChanges(screen_, wanted_));
  }

  std::vector<HostEvent> PollEvents(double) override {
    // A busy program calls here thousands of times a second: look at the
    // terminal at most once a millisecond.
    if (const double now = Now(); now - last_look_ >= kLookInterval) {
      last_look_ = now;
      Read(0);
    }
    Take(terminal::ExpireKeys(keys_, Now()));
    Release();
    std::vector<HostEvent> out;
    out.swap(pending_);
    return out;
  }

  void WaitForEvent(double max_seconds) override {
    if (!pending_.empty()) return;
    double wait = std::max(0.0, max_seconds);
    if (const auto deadline = terminal::KeyDeadline(keys_)) wait = std::min(wait, std::max(0.0, *deadline - Now()));
    if (!later_.empty()) wait = std::min(wait, std::max(0.0, later_.front().due - Now()));
    Read(wait);
    Take(terminal::ExpireKeys(keys_, Now()));
    Release();
  }

  void Tone(double, double) override {}
  void Bell() override { Send("\a"); }

 private:
  double Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

  void Take(std::vector<HostEvent> events) {
    const double now = Now();
    for (HostEvent& e : events) {
      const bool shift_down = e.kind == HostEvent::Kind::kShift && e.on;
      if (!later_.empty() || now < keys_after_) {
        later_.push_back({std::max(keys_after_, later_.empty() ? 0.0 : later_.back().due), std::move(e)});
      } else {
        pending_.push_back(std::move(e));
      }
      if (shift_down) keys_after_ = now + kShiftLead;
    }
  }

  void Release() {
    const double now = Now();
    while (!later_.empty() && later_.front().due <= now) {
      pending_.push_back(std::move(later_.front().event));
      later_.pop_front();
    }
  }

  void Send(std::string_view bytes) {
    if (!bytes.empty() && !gone_) gone_ = !tty_.Write(bytes);
  }

  // Waits up to `seconds` for keys or a change of size and takes them in.
  void Read(double seconds) {
    if (hung_up_) {  // the terminal has gone: like closing the window, twice ends the kit
      HostEvent e;
      e.kind = HostEvent::Kind::kClose;
      pending_.push_back(std::move(e));
      return;
    }
    // An end signal wakes the wait; the machine acts on it when it is back.
    pollfd fds[3] = {{STDIN_FILENO, POLLIN, 0}, {tty_.ResizeFd(), POLLIN, 0}, {EndWakeFd(), POLLIN, 0}};
    const int ms = PendingEndSignal() ? 0 : static_cast<int>(std::min(std::ceil(seconds * 1000), 3'600'000.0));
    const int ready = ::poll(fds, EndWakeFd() >= 0 ? 3 : 2, ms);
    if (tty_.Resized()) Fit();
    if (ready <= 0) return;
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[1024];
      const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        Take(terminal::DecodeKeys(keys_, std::string_view(buf, static_cast<std::size_t>(n)), Now()));
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        hung_up_ = true;
      }
    }
  }

  // Places the 80 x 25 screen in the middle of the terminal and draws it
  // whole, or says that the terminal is too small.
  void Fit() {
    int cols = 0, rows = 0;
    tty_.Size(cols, rows);
    if (cols == 0 || rows == 0) cols = kTextCols, rows = kTextRows;  // it does not say: trust it
    too_small_ = cols < kTextCols || rows < kTextRows;
    screen_ = TermScreen{};
    Send(kClear);
    if (too_small_) {
      const std::string size = std::to_string(cols) + " x " + std::to_string(rows);
      Send("\x1b[1;1H\x1b[0;37;40m端末が小さすぎます。80 x 25 以上に広げてください。");
      Send("\x1b[2;1HThe terminal is too small: make it 80 x 25 or larger.");
      Send("\x1b[3;1Hいま / now: " + size);
      if (!have_wanted_) Send("\x1b[4;1HCtrl+C: やめる / quit");
      return;
    }
    screen_.origin_row = (rows - kTextRows) / 2 + 1;
    screen_.origin_col = (cols - kTextCols) / 2 + 1;
    if (have_wanted_) Send(terminal::DrawChanges(screen_, wanted_));
  }

  // Before the first program starts: nothing could be seen yet.
  void WaitUntilLargeEnough() {
    while (too_small_) {
      if (PendingEndSignal()) throw std::runtime_error("stopped by a signal");
      Read(3600);
      for (const HostEvent& e : pending_)
        if (e.kind == HostEvent::Kind::kClose || (e.kind == HostEvent::Kind::kKey && e.key == HostKey::kStop))
          throw std::runtime_error("stopped: the terminal is smaller than 80 x 25");
      pending_.clear();
    }
  }

  RawTerminal tty_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  KeyDecoder keys_;
  TermScreen screen_;
  TermGrid wanted_{};
  terminal::GridMemo memo_;
  std::string status_;  // the status drawn over the last row
  std::vector<HostEvent> pending_;
  struct Later {
    double due;
    HostEvent event;
  };
  std::deque<Later> later_;  // events held back behind SHIFT down
  double keys_after_ = 0;
  double last_look_ = -1;
  bool have_wanted_ = false;
  bool too_small_ = false;
  bool hung_up_ = false;
  bool gone_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend() { return std::make_unique<TerminalBackend>(); }

}  // namespace platform
