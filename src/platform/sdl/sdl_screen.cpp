#include "platform/sdl/sdl_screen.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/errors.h"
#include "platform/sdl/frame_upload.h"
#include "platform/sdl/sdl_surface.h"

namespace cb {
namespace {

[[noreturn]] void fail(const std::string& what) {
    throw PlatformError(what + ": " + SDL_GetError());
}

Uint32 pixelFormatOfDepth(int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 8:
            return SDL_PIXELFORMAT_INDEX8;
        case 15:
            return SDL_PIXELFORMAT_RGB555;
        case 16:
            return SDL_PIXELFORMAT_RGB565;
        case 24:
            return SDL_PIXELFORMAT_RGB24;
        default:
            return SDL_PIXELFORMAT_RGB888;  // 32 bits a pixel, as every desktop runs
    }
}

}  // namespace

SdlScreen::SdlScreen(const Image& icon, bool compositorKeepsMode)
    : compositorKeepsMode_(compositorKeepsMode) {
    try {
        window_ =
            SDL_CreateWindow("Colouring Book", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kFrameWidth, kFrameHeight, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
        if (!window_) fail("cannot create the window");
        if (!icon.pixels.empty()) {
            if (SDL_Surface* surface = surfaceOver(icon)) {
                SDL_SetWindowIcon(window_, surface);
                SDL_FreeSurface(surface);
            }
        }
        // The first renderer that works, accelerated or not: we present only on change.
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) fail("cannot create the renderer");
        if (SDL_RenderSetLogicalSize(renderer_, kFrameWidth, kFrameHeight) != 0)
            fail("cannot set the logical size");
        recreateTexture();
        // Keys arrive as key events only; no text input, no input method window.
        SDL_StopTextInput();
    } catch (...) {
        destroy();
        throw;
    }
}

SdlScreen::~SdlScreen() {
    destroy();
}

void SdlScreen::destroy() {
    if (window_) SDL_SetWindowFullscreen(window_, 0);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

// The texture, made anew and empty: the next present fills all of it.
void SdlScreen::recreateTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
    // Pixels as the frame holds them, 0xAARRGGBB, with the alpha byte ignored: the frame is
    // opaque on screen, and a texture of the window's own format copies without conversion.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 kFrameWidth, kFrameHeight);
    if (!texture_) fail("cannot create the frame texture");
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    uploaded_ = false;
}

// No renderer on this system reports a reset, so nothing is kept for it.
void SdlScreen::textureLost() {
    recreateTexture();
    render();
}

void SdlScreen::render() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlScreen::present(const Image& frame, const std::vector<Rect>& changed) {
    const auto regions =
        uploadRegions(changed, frame.width, frame.height, kFrameWidth, kFrameHeight, !uploaded_);
    // The texture keeps what was uploaded before, so only the changed rows travel.
    for (const Rect& r : regions) {
        const uint32_t* source = frame.pixels.data() + size_t(r.y) * frame.width + r.x;
        const SDL_Rect area{r.x, r.y, r.w, r.h};
        if (SDL_UpdateTexture(texture_, &area, source, frame.width * 4) != 0)
            fail("cannot upload the frame");
    }
    uploaded_ = true;
    render();
}

Image SdlScreen::capture() {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) fail("no output size");
    Image image(width, height, 0);
    // Draw the frame again without presenting it, so the read does not depend on what the
    // driver keeps of a presented buffer.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    // Read the whole output, bars included: clear the logical size for the read.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetViewport(renderer_, nullptr);
    const int result = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                            image.pixels.data(), width * 4);
    SDL_RenderSetLogicalSize(renderer_, kFrameWidth, kFrameHeight);
    if (result != 0) fail("cannot read the window back");
    return image;
}

void SdlScreen::show() {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    render();
}

void SdlScreen::hide() {
    SDL_HideWindow(window_);
}

void SdlScreen::minimise() {
    // SDL gives the desktop its mode back as it minimises a full-screen window; the window
    // takes the book's again when it is back.
    wentAway();
    SDL_MinimizeWindow(window_);
}

void SdlScreen::wentAway() {
    minimisedFromFullScreen_ = fullScreenTaken_;
}

void SdlScreen::keepFullScreen(bool back, bool shows) {
    if (!fullScreenTaken_ || !shows) return;
    // Back from a minimise: only the event that tells so may end it (on X11 the window manager's
    // WM_STATE), since the window may show for a moment while it is on its way down.
    // Otherwise the window shows without the full screen it took: the desktop took it away
    // (GNOME leaves full screen at a drag down from the top edge of a touch screen).
    const bool takenAway = !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN);
    if (minimisedFromFullScreen_ ? !back : !takenAway) return;
    minimisedFromFullScreen_ = false;
    // Out of full screen and in again: SDL sets the mode only on that change.
    SDL_SetWindowFullscreen(window_, 0);
    takeFullScreen();
    render();
}

void SdlScreen::setDisplayMode(int width, int height, int bitsPerPixel) {
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    SDL_DisplayMode wanted{pixelFormatOfDepth(bitsPerPixel), width, height, 0, nullptr};
    SDL_DisplayMode closest{};
    if (!SDL_GetClosestDisplayMode(display, &wanted, &closest))
        fail("the display has no mode near " + std::to_string(width) + "x" +
             std::to_string(height));
    if (!compositorKeepsMode_ && SDL_SetWindowDisplayMode(window_, &closest) != 0)
        fail("the display refuses the mode");
    takeFullScreen();
    fullScreenTaken_ = true;
    SDL_RaiseWindow(window_);
    render();
}

void SdlScreen::takeFullScreen() {
    // A Wayland compositor offers the mode only as an emulation, which stretches the window's
    // picture over the whole output, out of shape on a wide one. There the window takes the
    // desktop's own size instead, and the logical size letterboxes the layout in it. Elsewhere
    // the mode granted may still differ from the one asked for (a virtual screen keeps its
    // size); the logical size letterboxes the layout on whatever we get.
    const Uint32 mode =
        compositorKeepsMode_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_FULLSCREEN;
    if (SDL_SetWindowFullscreen(window_, mode) != 0) fail("cannot go full screen");
}

void SdlScreen::restoreDisplayMode() {
    if (SDL_SetWindowFullscreen(window_, 0) != 0) fail("cannot leave full screen");
    fullScreenTaken_ = false;
}

}  // namespace cb
