// The window and what it shows: one borderless window of the frame's size, its renderer and the
// texture the frame is uploaded into, and the display mode the window takes full screen.
#pragma once

#include <vector>

#include "platform/platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace cb {

class SdlScreen {
  public:
    // Creates the hidden window with the given icon, its renderer and texture; throws
    // PlatformError when it cannot. `compositorKeepsMode`: see SdlSession.
    SdlScreen(const Image& icon, bool compositorKeepsMode);
    // Leaves full screen (the desktop's mode back) and destroys the window.
    ~SdlScreen();
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    SDL_Window* window() const { return window_; }

    // Shows the frame; only the rectangles listed have changed since the last present.
    void present(const Image& frame, const std::vector<Rect>& changed);
    // Draws what the texture holds again (the window was exposed or resized).
    void render();
    // The device lost every texture: ours comes back empty and the next present fills it whole.
    void textureLost();
    // What the window shows now, read back at the renderer's output size.
    Image capture();

    void show();
    void hide();
    void minimise();
    // The window went away (minimised, or iconified by the window manager) while full screen:
    // it takes the screen again when it is back.
    void wentAway();

    // Full screen in the mode nearest to the one asked for; throws when the display refuses it.
    void setDisplayMode(int width, int height, int bitsPerPixel);
    void restoreDisplayMode();
    // Full screen and the book's mode again wherever the window shows without them: back from
    // being minimised (`back`: the event says the window is back; window managers that do not
    // tell SDL a window was restored would otherwise leave the desktop's mode on), or after the
    // desktop took full screen away. `shows`: the window is shown and neither minimised nor
    // iconified.
    void keepFullScreen(bool back, bool shows);

  private:
    // Full screen as setDisplayMode took it: the mode (or the desktop's size on Wayland).
    void takeFullScreen();
    void recreateTexture();
    void destroy();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // False until a whole frame is in the texture (at the start, and after the device lost it).
    bool uploaded_ = false;
    bool compositorKeepsMode_ = false;
    // setDisplayMode took the screen, and restoreDisplayMode has not given it back.
    bool fullScreenTaken_ = false;
    // The window went away while full screen; it takes the screen again when it is back.
    bool minimisedFromFullScreen_ = false;
};

}  // namespace cb
