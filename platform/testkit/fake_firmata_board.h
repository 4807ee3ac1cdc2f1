#pragma once
// A StandardFirmata board for tests, on a pseudo-terminal: the kit opens
// Path() as it would open /dev/ttyACM0. The board answers the version
// and firmware queries, takes pin modes and digital messages, reports the ports and
// analog channels it is asked to, and can reset, go silent, be unplugged
// and be plugged in again. Its own thread serves the line.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::testing {

class FakeFirmataBoard {
 public:
  // `link`: a symbolic link to the pty made at that path (and moved to the
  // new pty by Replug), as udev's /dev/serial/by-id links are; "" = none.
  explicit FakeFirmataBoard(std::string link = "");
  ~FakeFirmataBoard();
  FakeFirmataBoard(const FakeFirmataBoard&) = delete;
  FakeFirmataBoard& operator=(const FakeFirmataBoard&) = delete;

  std::string Path() const;  // the link, else the pty itself

  // What the board was told, in order: "mode <pin> <mode>", "D<pin> <0|1>"
  // when an output's level changes (every pin starts low), "report port
  // <n>", "report A<n>"; and "reset", "unplugged", "plugged".
  std::vector<std::string> Events() const;
  void ClearEvents();
  // When the level of `pin` last changed, as the board read it off the line.
  std::chrono::steady_clock::time_point LevelChangedAt(int pin) const;
  int Mode(int pin) const;    // -1 until set
  int Level(int pin) const;   // the level written to an output pin
  bool PullUp(int pin) const;

  // The world outside: the level on an input pin, an analog reading (10 bits).
  void SetInput(int pin, bool high);
  void SetAnalog(int channel, int value);
  // Answers nothing (a board without Firmata, or hung).
  void SetMute(bool mute);
  // The board starts again: modes and outputs back to their defaults, its
  // version announced unasked.
  void Reset();
  void Unplug();
  void Replug();

  // Waits (real time) until `done` holds, up to `seconds`.
  bool WaitFor(const std::function<bool()>& done, double seconds = 10) const;

 private:
  void OpenPty();
  void Serve();
  void Take(const std::vector<unsigned char>& message);
  void SendLocked(std::vector<unsigned char> bytes);
  void ReportPortLocked(int port);
  void ResetLocked();

  std::string link_;
  mutable std::mutex mu_;
  int master_ = -1;
  std::string pty_;
  std::map<int, int> mode_, level_, input_;
  std::map<int, std::chrono::steady_clock::time_point> changed_;
  std::map<int, bool> pullup_;
  std::map<int, int> analog_;
  std::vector<bool> report_port_ = std::vector<bool>(16, false);
  std::vector<bool> report_analog_ = std::vector<bool>(16, false);
  std::vector<std::string> events_;
  std::vector<unsigned char> pending_;
  bool in_sysex_ = false;  // between F0 and F7: only the firmware query is answered
  bool mute_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace platform::testing
