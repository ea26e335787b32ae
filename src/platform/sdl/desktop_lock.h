// What keeps a child on the book while the keyboard filter is installed and the window shows:
// the desktop's shortcuts held (Wayland: the compositor's shortcuts inhibitor; X11: the
// keyboard grabbed and the X server's own keys taken out of its keymap) and the pointer held
// in the window. Let go of while the window is hidden, minimised or iconified, so that a
// parent can use the desktop (the info panel's links minimise the window). One implementation
// a system: desktop_lock.cpp over the X11 and Wayland engines.
#pragma once

#include <memory>

#include "platform/keyboard_record.h"

struct SDL_Window;
union SDL_Event;

namespace cb {

class DesktopLock {
  public:
    explicit DesktopLock(SDL_Window* window);
    // Everything let go of, and the X server's keymap whole again.
    ~DesktopLock();
    DesktopLock(const DesktopLock&) = delete;
    DesktopLock& operator=(const DesktopLock&) = delete;

    // The keyboard filter installed (the lock holds only while one is), or none. Says whether
    // it is installed.
    bool setFilter(KeyboardFilter filter) {
        filter_ = filter;
        update();
        return true;
    }
    // Whether the lock puts every key through the filter itself before the window sees it (a
    // system-wide hook); otherwise the window's input does.
    bool filtersKeys() const;
    // Holds or lets go as the window stands now.
    void update();
    // Shown, and neither minimised nor iconified.
    bool windowShows() const;
    // X11: the keyboard and the pointer grabbed again as the window shows again (see
    // X11WindowState).
    void holdAgain();
    // Wayland: acts on what the compositor said of our shortcuts since the last look (it may
    // have taken them back); called before the queue is read, so before any key that follows.
    void keepHolding();

    // On X11 the window manager's WM_STATE alone says when the window is back; elsewhere SDL's
    // window events do.
    bool windowManagerTellsWhenBack() const;
    // What one of SDL's raw window-system events says: the window manager iconified the window
    // or brought it back (perhaps both since the last look: then it is simply back). An event
    // after which the X server may have let go of our grabs is acted on here.
    enum class Change { none, wentAway, back };
    Change windowManagerEvent(const SDL_Event& event);

  private:
    // A hidden window has no place on the desktop for the compositor to grant the request to
    // (GNOME ignores it), so it is made when the window shows.
    bool holdWanted() const { return filter_ && windowShows(); }

    SDL_Window* window_;
    KeyboardFilter filter_ = nullptr;
    // The system's engines, as each implementation has them.
    struct Engines;
    std::unique_ptr<Engines> engines_;
};

}  // namespace cb
