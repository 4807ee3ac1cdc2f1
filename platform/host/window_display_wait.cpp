// The display connection's wait (see window_display_wait.h).
#include "platform/host/window_display_wait.h"

#include <poll.h>

#include <SDL_syswm.h>

#include "platform/machine/kit_end.h"

#if defined(RIKORO_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#define RIKORO_X11_WAIT 1
#endif

namespace platform::window {

DisplayWait::DisplayWait(SDL_Window* window) {
#ifdef RIKORO_X11_WAIT
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  display_ = info.info.x11.display;
  fd_ = ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
}

bool DisplayWait::HasInput(int timeout_ms) const {
  SDL_Event e;
  if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
#ifdef RIKORO_X11_WAIT
  auto* display = static_cast<Display*>(display_);
  // Xlib may already hold events it read while a frame was being sent; and
  // what the last frame asked of the server must be on its way before a sleep.
  if (XEventsQueued(display, QueuedAlready) > 0) return true;
  if (timeout_ms > 0) XFlush(display);
#endif
  pollfd fds[2] = {{fd_, POLLIN, 0}, {EndWakeFd(), POLLIN, 0}};
  const int ready = ::poll(fds, EndWakeFd() >= 0 ? 2 : 1, timeout_ms);
  return ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

}  // namespace platform::window
