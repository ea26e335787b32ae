// SDL itself, for as long as the platform lives: the kiosk's hints, the video driver chosen for
// the desktop, and what asks the program to end besides SDL's own SIGTERM and SIGINT: on Linux
// SIGHUP (sdl_session_posix.cpp), on Windows the end of the user's session
// (sdl_session_windows.cpp).
#pragma once

#include <functional>

namespace cb {

class SdlSession {
  public:
    // Opens SDL's video (on a Wayland desktop its Wayland driver, otherwise or when that cannot
    // start X11). Throws PlatformError when there is no display to draw on.
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    // A Wayland compositor keeps its own display mode whatever the program asks for.
    bool compositorKeepsMode() const { return compositorKeepsMode_; }

    // What ends the book when the system's session ends and will not wait for the event loop
    // (on Windows, once the window has been told the session ends, the process may be ended at
    // any moment): called at once, on the thread that pumps the window's messages; it does not
    // return. Elsewhere the session's end arrives as a request to end in the queue.
    static void whenTheSessionEnds(std::function<void()> end);
    // The end has begun: from here on a further request to end is ignored.
    static void ignoreRequestsToEnd();
    // Ends the process at once with status 0, whatever its other threads are doing.
    [[noreturn]] static void endProcess();

  private:
    // The system's own requests to end, turned into SDL's (SDL_QUIT), once SDL is open.
    static void listenForRequestsToEnd();

    bool compositorKeepsMode_ = false;
};

}  // namespace cb
