/*
 * Plays a parsed script back against the virtual time its caller passes in; drawing and sound
 * calls do nothing. PollEvents hands over the items that are due, and NextEventTime tells when the
 * next one falls due without changing any state.
 */
#include "platform/host/headless_backend.h"

#include <algorithm>

namespace platform {
namespace {

// WAITs add up in floating point; a nanosecond of slack keeps 1.85 + 0.1 due at 1.95.
constexpr double kSlack = 1e-9;

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(std::vector<ScriptItem> script) : script_(std::move(script)) {}

  bool RealTime() const override { return false; }
  void Present(const Frame&, const BoardState&) override {}
  void Tone(double, double) override {}
  void Bell() override {}

  std::vector<HostEvent> PollEvents(double now) override {
    std::vector<HostEvent> out;
    while (!ended_ && now + kSlack >= due_) {
      if (next_ == script_.size()) {
        HostEvent e;
        e.kind = HostEvent::Kind::kScriptEnd;
        out.push_back(e);
        ended_ = true;
        break;
      }
      const ScriptItem& item = script_[next_++];
      if (item.is_wait) {
        // Counts from the later of the two times: an item due at 1.0 but served at 1.5, then WAIT
        // 0.5, makes the next due at 2.0.
        due_ = std::max(due_, last_served_) + item.wait;
      } else {
        out.push_back(item.event);
        last_served_ = now;
      }
    }
    return out;
  }

  std::optional<double> NextEventTime() const override {
    if (ended_) return std::nullopt;
    double t = due_;
    // Adds up the waits ahead as PollEvents would, but on a copy of due_.
    for (std::size_t i = next_; i < script_.size() && script_[i].is_wait; ++i) t = std::max(t, last_served_) + script_[i].wait;
    return t;
  }

 private:
  std::vector<ScriptItem> script_;
  std::size_t next_ = 0;
  double due_ = 0;
  double last_served_ = 0;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(std::vector<ScriptItem> script) {
  return std::make_unique<HeadlessBackend>(std::move(script));
}

}  // namespace platform
