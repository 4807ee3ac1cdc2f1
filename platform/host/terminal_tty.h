#pragma once
// The terminal while the kit runs: raw keys (no echo, no line editing, no
// signals from the keyboard, so Ctrl+C arrives as a key), the alternate
// screen, the cursor hidden, no automatic wrap at the right edge. The
// terminal is given back as it was on every way out: the end of the kit,
// an error, exit(), a signal. Messages written to stderr meanwhile would
// vanish with the alternate screen: they are kept and shown afterwards.
#include <string_view>

namespace platform::terminal {

class RawTerminal {
 public:
  // Throws std::runtime_error when stdin or stdout is not a terminal.
  RawTerminal();
  ~RawTerminal();
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  // Readable when the terminal's size has changed; Resized() empties it.
  int ResizeFd() const;
  bool Resized();
  // Columns and rows; 0 x 0 when the terminal does not say.
  void Size(int& cols, int& rows) const;
  // Writes all the bytes; false once the terminal is gone.
  bool Write(std::string_view bytes);
};

}  // namespace platform::terminal
