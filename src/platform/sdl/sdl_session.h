// SDL itself, for as long as the platform lives: the kiosk's hints, the video driver chosen for
// the desktop, and the signals that ask the program to end.
#pragma once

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

    // The end has begun: from here on a further request to end is ignored.
    static void ignoreRequestsToEnd();

  private:
    bool compositorKeepsMode_ = false;
};

}  // namespace cb
