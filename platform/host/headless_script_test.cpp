// The key script: every item, its timing, and the lines it refuses.
#include <gtest/gtest.h>

#include "platform/text/sjis.h"
#include "platform/host/headless_backend.h"
#include "platform/host/headless_script.h"

namespace {

using platform::HostEvent;
using platform::HostKey;
using Kind = platform::HostEvent::Kind;

// "<time> <what>" for every event the backend gives, polling in 10 ms steps.
std::vector<std::string> Served(const std::string& script, double until = 20) {
  auto b = platform::MakeHeadlessBackend(platform::ParseKeyScript(script));
  std::vector<std::string> out;
  // Counting whole steps and dividing keeps rounding error from building up over the run. With
  // until = 20 the loop polls 2001 times, from 0.00 to 20.00 with both ends included.
  for (int i = 0; i <= static_cast<int>(until * 100); ++i) {
    const double now = i / 100.0;
    for (const HostEvent& e : b->PollEvents(now)) {
      char t[16];
      std::snprintf(t, sizeof t, "%.2f ", now);
      std::string what;
      switch (e.kind) {
        // Shift-JIS text is turned back into UTF-8 so that the expected strings can be typed as
        // they look. Other keys print as their enum number.
        case Kind::kKey: what = e.key == HostKey::kText ? "text " + sjis::Utf8(e.text) : "key " + std::to_string(static_cast<int>(e.key)); break;
        case Kind::kShift: what = e.on ? "shift down" : "shift up"; break;
        case Kind::kInputSwitch: what = e.on ? "input on" : "input off"; break;
        case Kind::kAdKnob: what = "ad " + std::to_string(e.value); break;
        case Kind::kAdPlug: what = e.on ? "plug" : "unplug"; break;
        case Kind::kSnapshot: what = "snap " + e.text; break;
        case Kind::kScriptEnd: what = "end"; break;
        case Kind::kClose: what = "close"; break;
        case Kind::kClock: what = "clock " + std::to_string(e.value); break;
        case Kind::kSpeed: what = "speed " + std::to_string(e.value); break;
        case Kind::kSaveChart: what = "save chart"; break;
      }
      // The stamp is the time of the poll that returned the event, so events returned together
      // share it and keep their order.
      out.push_back(t + what);
    }
  }
  return out;
}

// Must give the same text as the kKey case in Served, or no expected key would match.
std::string K(HostKey k) { return "key " + std::to_string(static_cast<int>(k)); }

TEST(HeadlessScript, EveryItemIsServedInOrderAndByTime) {
  // Mixed case, the CR after HELP, the comment and the blank line are deliberate: none of them may
  // change or add an event.
  const std::string script =
      "# a comment\n"
      "\n"
      "F1\nf10\nUP\nDOWN\nLEFT\nRIGHT\nESC\nRET\nSTOP\nHELP\r\n"
      "TEXT  ｱｲ a\n"
      "C-Y\nc-n\n"
      "WAIT 0.5\n"
      "INPUT ON\nINPUT off\nAD 200\nNOAD\nSNAP main-1\nSPEED 0.125\nspeed 1\nPAUSE\nRESUME\n"
      "WAIT 1\nWAIT 0.25\n"
      "S-F9\n"
      "SHIFT-DOWN\nSHIFT-UP\n";
  // The waits add up: 0.5, then 0.5 + 1 + 0.25 = 1.75. AD 200 yields two events, the plug before
  // its value. Speed is reported as a count of halvings: 0.125 is 1/2^3, so 3, and 1 gives 0.
  const std::vector<std::string> want = {
      "0.00 " + K(HostKey::kF1), "0.00 " + K(HostKey::kF10), "0.00 " + K(HostKey::kUp), "0.00 " + K(HostKey::kDown),
      "0.00 " + K(HostKey::kLeft), "0.00 " + K(HostKey::kRight), "0.00 " + K(HostKey::kEsc),
      "0.00 " + K(HostKey::kReturn), "0.00 " + K(HostKey::kStop), "0.00 " + K(HostKey::kHelp),
      "0.00 text  ｱｲ a",  // the characters after the one blank, blanks kept
      "0.00 text \x19", "0.00 text \x0e",  // Ctrl+Y, Ctrl+N
      "0.50 input on", "0.50 input off", "0.50 plug", "0.50 ad 200", "0.50 unplug", "0.50 snap main-1",
      "0.50 speed 3", "0.50 speed 0", "0.50 clock " + std::to_string(platform::kPause),
      "0.50 clock " + std::to_string(platform::kResume),
      "1.75 shift down", "1.85 " + K(HostKey::kF9), "1.95 shift up",  // S-F9: 0.1 s either side
      "1.95 shift down", "1.95 shift up", "1.95 end"};
  // Comparing whole lists also catches extra events, including any that come between the end at
  // 1.95 and the last poll at 20.
  EXPECT_EQ(Served(script), want);
}

TEST(HeadlessScript, AWaitCountsFromWhenTheItemBeforeItWasServed) {
  // The program takes its first key late (at 3 s): the next one comes 1 s after that.
  auto b = platform::MakeHeadlessBackend(platform::ParseKeyScript("RET\nWAIT 1\nESC"));
  EXPECT_EQ(b->PollEvents(3.0).size(), 1u);
  // 3.0 + 1 = 4.0; counted from the start of the script it would be 1.0.
  EXPECT_DOUBLE_EQ(*b->NextEventTime(), 4.0);
  EXPECT_TRUE(b->PollEvents(3.9).empty());
  EXPECT_EQ(b->PollEvents(4.0).size(), 2u);  // ESC, then the end of the script
  // Once the end has been served nothing more is due, so the optional is empty.
  EXPECT_FALSE(b->NextEventTime());
}

TEST(HeadlessScript, ALineThatCannotBeReadIsNamed) {
  struct Case {
    const char* script;
    int line;
  } cases[] = {{"RET\nF11\n", 2},       {"WAIT\n", 1},          {"WAIT -1\n", 1},      {"WAIT 1x\n", 1},
               {"\n\nAD 256\n", 3},     {"AD\n", 1},            {"INPUT MAYBE\n", 1},  {"TEXT\n", 1},
               {"SNAP ../x\n", 1},      {"SNAP\n", 1},          {"RET now\n", 1},      {"S-F0\n", 1},
               {"TEXT \xFF\n", 1},      {"# ok\nHOP\n", 2},   {"C-1\n", 1},          {"C-YY\n", 1},
               {"C-\n", 1},         {"SPEED 0.3\n", 1},    {"SPEED\n", 1},       {"PAUSE 2\n", 1}};
  for (const Case& c : cases) {
    try {
      platform::ParseKeyScript(c.script);
      // Reached only when parsing did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const platform::ScriptError& e) {
      EXPECT_EQ(e.line, c.line) << c.script;
      // The message text must carry the line number as well as the field.
      EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos) << e.what();
    }
  }
}

}  // namespace
