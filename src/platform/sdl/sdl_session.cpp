#include "platform/sdl/sdl_session.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/errors.h"

namespace cb {

SdlSession::SdlSession() {
    // The kiosk's rules, set before the window exists: the keyboard stays with us, Alt+Tab is
    // not handed to the desktop, closing the window from outside does not end the run (only
    // SIGTERM and SIGINT do), and losing focus does not minimize the full-screen window.
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Fingers are turned into the left button by SdlInput, not by SDL.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The click that brings the window forward is a click on the page, not a lost one.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Smooth scaling when the display is not 1024 x 768; at that size it copies pixel for pixel.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    // On a Wayland desktop the window must be the compositor's own: only a Wayland window can
    // ask the compositor for its shortcuts, an X window under XWayland cannot. SDL moves on to
    // X11 by itself when it cannot reach the compositor; when its Wayland driver connects but
    // fails to start, X11 is tried once more on its own. A driver named in SDL_VIDEODRIVER
    // still wins over this choice.
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    const bool waylandDesktop = waylandDisplay && *waylandDisplay;
    if (waylandDesktop) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
    int opened = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER);
    if (opened != 0 && waylandDesktop) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        opened = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER);
    }
    if (opened != 0) throw PlatformError(std::string("cannot open the display: ") + SDL_GetError());
    listenForRequestsToEnd();
    compositorKeepsMode_ = std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0;
}

SdlSession::~SdlSession() {
    SDL_Quit();
}

}  // namespace cb
