// The terminal's key sequences as host events.
#include "platform/host/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::HostEvent;
using platform::HostKey;
using platform::terminal::DecodeKeys;
using platform::terminal::ExpireKeys;
using platform::terminal::KeyDeadline;
using platform::terminal::KeyDecoder;

std::string Name(HostKey k) {
  static const char* const kNames[] = {"none", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
                                       "UP", "DOWN", "LEFT", "RIGHT", "ESC", "RET", "STOP", "HELP", "TEXT"};
  return kNames[static_cast<int>(k)];
}

// "S+" SHIFT down, "S-" SHIFT up, "S-*" SHIFT up once the key is consumed.
std::string Describe(const std::vector<HostEvent>& events) {
  std::string out;
  for (const HostEvent& e : events) {
    if (!out.empty()) out += ' ';
    if (e.kind == HostEvent::Kind::kClock) {
      static const char* const kClock[] = {"PAUSE/RESUME", "PAUSE", "RESUME", "SLOWER", "FASTER"};
      out += kClock[e.value];
    } else if (e.kind == HostEvent::Kind::kShift) {
      out += e.on ? "S+" : "S-";
      if (e.after_key) out += '*';
    } else if (e.key == HostKey::kText) {
      out += "TEXT:";
      for (unsigned char b : e.text) out += b >= 0x20 && b < 0x80 ? std::string(1, static_cast<char>(b)) : "<" + std::to_string(b) + ">";
    } else {
      out += Name(e.key);
    }
  }
  return out;
}

std::string Decode(const std::string& bytes, bool linux_console = false) {
  KeyDecoder d;
  d.linux_console = linux_console;
  std::string out = Describe(DecodeKeys(d, bytes, 0));
  EXPECT_TRUE(d.pending.empty()) << "left waiting after " << bytes.substr(1);
  return out;
}

TEST(TerminalKeys, EveryEncodingOfTheKeys) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      // xterm and the vt220 forms of F1..F10
      {"\x1bOP", "F1"}, {"\x1bOQ", "F2"}, {"\x1bOR", "F3"}, {"\x1bOS", "F4"},
      {"\x1b[11~", "F1"}, {"\x1b[14~", "F4"}, {"\x1b[15~", "F5"}, {"\x1b[17~", "F6"}, {"\x1b[18~", "F7"},
      {"\x1b[19~", "F8"}, {"\x1b[20~", "F9"}, {"\x1b[21~", "F10"},
      // the Linux console's F1..F5
      {"\x1b[[A", "F1"}, {"\x1b[[C", "F3"}, {"\x1b[[E", "F5"},
      // Shift forms: xterm's modifier 2, older xterms, F13..F20 of the consoles, rxvt's '$'
      {"\x1b[1;2P", "S+ F1 S-*"}, {"\x1b[1;2S", "S+ F4 S-*"}, {"\x1bO2Q", "S+ F2 S-*"},
      {"\x1b[15;2~", "S+ F5 S-*"}, {"\x1b[20;2~", "S+ F9 S-*"}, {"\x1b[21;2~", "S+ F10 S-*"},
      {"\x1b[1;6P", "S+ F1 S-*"},  // Ctrl+Shift
      {"\x1b[1;5P", "F1"},         // Ctrl alone is no SHIFT
      {"\x1b[25~", "S+ F3 S-*"}, {"\x1b[26~", "S+ F4 S-*"}, {"\x1b[28~", "S+ F5 S-*"}, {"\x1b[29~", "S+ F6 S-*"},
      {"\x1b[31~", "S+ F7 S-*"}, {"\x1b[32~", "S+ F8 S-*"}, {"\x1b[33~", "S+ F9 S-*"}, {"\x1b[34~", "S+ F10 S-*"},
      {"\x1b[20$", "S+ F9 S-*"},
      // F11 is HELP, F12 STOP, with or without Shift
      {"\x1b[23~", "HELP"}, {"\x1b[24~", "STOP"}, {"\x1b[23;2~", "HELP"}, {"\x1b[24;2~", "STOP"},
      // cursor keys, normal and application mode, modifiers ignored
      {"\x1b[A", "UP"}, {"\x1b[B", "DOWN"}, {"\x1b[C", "RIGHT"}, {"\x1b[D", "LEFT"},
      {"\x1bOA", "UP"}, {"\x1bOD", "LEFT"}, {"\x1b[1;2B", "DOWN"},
      // End is HELP; Pause (Linux console) and Ctrl+C are STOP
      {"\x1b[F", "HELP"}, {"\x1bOF", "HELP"}, {"\x1b[4~", "HELP"}, {"\x1b[8~", "HELP"},
      {"\x1b[P", "STOP"}, {"\x03", "STOP"},
      // Return in its forms
      {"\r", "RET"}, {"\n", "RET"}, {"\x1bOM", "RET"},
      // typed characters: ASCII and half-width katakana as Shift-JIS, nothing else
      {"aZ9 ", "TEXT:aZ9 "}, {"\xEF\xBD\xB1\xEF\xBE\x9D", "TEXT:<177><221>"}, {"\xE3\x81\x82", ""},
      {"\x7f", ""}, {"\x1b[5~", ""},
      // Ctrl+letter is its control code; Ctrl+C, Ctrl+I (Tab), Ctrl+M and Ctrl+J (Return) are keys above
      {"\x19", "TEXT:<25>"}, {"\x0e", "TEXT:<14>"}, {"\x01\x08\x1a", "TEXT:<1> TEXT:<8> TEXT:<26>"},
      {"y\x19", "TEXT:y TEXT:<25>"}, {std::string("\0\x1c\x1f\x1e", 4), "PAUSE/RESUME SLOWER FASTER"}, {"\x1b[?1;2c", ""},
      // several keys in one read
      {"\x1b[A\x1b[B", "UP DOWN"}, {"x\x1bOPy", "TEXT:x F1 TEXT:y"}, {"\x1b\x1b[A", "ESC UP"},
  };
  for (const auto& [bytes, want] : cases) EXPECT_EQ(Decode(bytes), want) << "bytes ESC" << bytes.substr(1);
}

TEST(TerminalKeys, LinuxConsoleSendsShiftF1AndF2AsF11AndF12) {
  EXPECT_EQ(Decode("\x1b[23~", true), "S+ F1 S-*");
  EXPECT_EQ(Decode("\x1b[24~", true), "S+ F2 S-*");
  EXPECT_EQ(Decode("\x1b[25~", true), "S+ F3 S-*");
  EXPECT_EQ(Decode("\x1b[4~", true), "HELP");
}

TEST(TerminalKeys, EscAloneIsTheEscKeyOnlyAfterTheTimeOut) {
  KeyDecoder d;
  EXPECT_EQ(Describe(DecodeKeys(d, "\x1b", 1.0)), "");
  ASSERT_TRUE(KeyDeadline(d).has_value());
  EXPECT_DOUBLE_EQ(*KeyDeadline(d), 1.0 + platform::terminal::kEscTimeout);
  EXPECT_EQ(Describe(ExpireKeys(d, 1.03)), "");
  EXPECT_EQ(Describe(ExpireKeys(d, 1.06)), "ESC");
  EXPECT_FALSE(KeyDeadline(d).has_value());

  // A sequence split over several reads is one key, however slow the link,
  // as long as each part comes within the time-out of the one before.
  EXPECT_EQ(Describe(DecodeKeys(d, "\x1b[", 2.0)), "");
  EXPECT_EQ(Describe(DecodeKeys(d, "2", 2.04)), "");
  EXPECT_EQ(Describe(ExpireKeys(d, 2.07)), "");
  EXPECT_EQ(Describe(DecodeKeys(d, "0;2~", 2.08)), "S+ F9 S-*");

  // An unfinished sequence after the time-out is dropped, not typed.
  EXPECT_EQ(Describe(DecodeKeys(d, "\x1b[1", 3.0)), "");
  EXPECT_EQ(Describe(ExpireKeys(d, 3.1)), "");
  EXPECT_EQ(Describe(DecodeKeys(d, "x", 3.2)), "TEXT:x");

  // A katakana split between reads.
  EXPECT_EQ(Describe(DecodeKeys(d, "\xEF\xBD", 4.0)), "");
  EXPECT_EQ(Describe(DecodeKeys(d, "\xB1", 4.01)), "TEXT:<177>");
}

TEST(TerminalKeys, TabLatchesShift) {
  KeyDecoder d;
  EXPECT_EQ(Describe(DecodeKeys(d, "\t", 0)), "S+");
  // While latched a Shift+Fn is the key alone: SHIFT is down already.
  EXPECT_EQ(Describe(DecodeKeys(d, "\x1b[20;2~\x1b[20~", 0)), "F9 F9");
  EXPECT_EQ(Describe(DecodeKeys(d, "\t", 0)), "S-");
  EXPECT_EQ(Describe(DecodeKeys(d, "\x1b[Z\x1b[Z", 0)), "S+ S-");  // Shift+Tab too
  EXPECT_EQ(Describe(DecodeKeys(d, "\x1b[20~", 0)), "F9");
}

}  // namespace
