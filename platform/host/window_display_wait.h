#pragma once
// Waiting on the window's display connection itself. Reading an empty X
// connection costs a dozen system calls each time SDL pumps its events; a
// poll on the connection (and on the kit's end signals) costs one, and says
// when there is anything to read at all.
#include <SDL.h>

namespace platform::window {

class DisplayWait {
 public:
  // Finds the window's X11 connection; on any other driver Known() is false
  // and the caller pumps SDL as before.
  explicit DisplayWait(SDL_Window* window);
  bool Known() const { return fd_ >= 0; }
  // True when events are waiting: in SDL's queue, in Xlib's, or on the
  // connection within `timeout_ms` (0: look only). An end signal cuts the
  // wait short and returns false; the machine acts on it.
  bool HasInput(int timeout_ms) const;

 private:
  void* display_ = nullptr;  // Display*, kept opaque so Xlib stays in one file
  int fd_ = -1;
};

}  // namespace platform::window
