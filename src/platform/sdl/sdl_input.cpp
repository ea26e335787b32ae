#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <climits>
#include <cmath>

#include "platform/sdl/sdl_keys.h"

namespace cb {
namespace {

int programButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return kLeftButton;
        case SDL_BUTTON_RIGHT:
            return kRightButton;
        case SDL_BUTTON_MIDDLE:
            return kMiddleButton;
        default:
            return 0;
    }
}

int programButtons(Uint32 sdlState) {
    int mask = 0;
    if (sdlState & SDL_BUTTON_LMASK) mask |= kLeftButton;
    if (sdlState & SDL_BUTTON_RMASK) mask |= kRightButton;
    if (sdlState & SDL_BUTTON_MMASK) mask |= kMiddleButton;
    return mask;
}

// Looks at the event at the head of the queue without taking it off.
bool peekEvent(SDL_Event& event) {
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

bool takeEvent(SDL_Event& event) {
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

}  // namespace

void SdlInput::wait(double timeoutSeconds, InputSink& sink, SdlWindowEvents& window) {
    if (timeoutSeconds <= 0) {
        SDL_PumpEvents();
        deliverPending(sink, window);
        return;
    }
    const double ms = std::ceil(timeoutSeconds * 1000.0);
    const Uint64 deadline =
        SDL_GetTicks64() + (ms >= double(INT_MAX) ? Uint64(INT_MAX) : Uint64(ms));
    // Events that are not input (the window exposed, a device added) do not end the wait.
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        if (now >= deadline) break;
        // With no event to fill in, the wait leaves the event at the head of the queue.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(deadline - now));
        if (deliverPending(sink, window)) break;
    }
}

bool SdlInput::pauseHoldingInput(double seconds) {
    if (seconds > 0) SDL_Delay(static_cast<Uint32>(std::lround(seconds * 1000.0)));
    // Reading the display's input into the queue keeps the window answering the desktop;
    // the events stay queued for the next wait.
    SDL_PumpEvents();
    SDL_Event quit;
    return SDL_PeepEvents(&quit, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

// Events that reach the program in their own right, and so must not overtake motion that
// came before them.
bool SdlInput::reachesSink(const SDL_Event& event) const {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_QUIT:
            return true;
        case SDL_FINGERDOWN:
            return !touch_.down;
        case SDL_FINGERUP:
            return isTrackedFinger(event.tfinger);
        default:
            return false;
    }
}

bool SdlInput::isTrackedFinger(const SDL_TouchFingerEvent& finger) const {
    return touch_.down && touch_.device == finger.touchId && touch_.finger == finger.fingerId;
}

bool SdlInput::deliverPending(InputSink& sink, SdlWindowEvents& window) {
    window.beforeReading();
    // The queue is read as it stands now; what arrives meanwhile waits for the next call.
    // Motion is held back until something else is delivered or the queue is empty. The
    // pending point is delivered before the next event is taken off the queue, so that a
    // handler which waits for events itself (a nested wait) still sees them in order.
    PendingMotion motion;
    bool delivered = false;
    SDL_Event event;
    while (peekEvent(event)) {
        if (motion.pending && reachesSink(event)) {
            motion.pending = false;
            delivered = true;
            sink.pointerMoved(motion.x, motion.y, motion.buttons);
            continue;
        }
        if (!takeEvent(event)) break;
        delivered |= dispatch(event, motion, sink, window);
    }
    if (motion.pending) {
        delivered = true;
        sink.pointerMoved(motion.x, motion.y, motion.buttons);
    }
    return delivered;
}

bool SdlInput::dispatch(const SDL_Event& event, PendingMotion& motion, InputSink& sink,
                        SdlWindowEvents& window) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;  // fingers: see below
            // The renderer has already put the coordinates in the frame's layout. Over the
            // bars of a letterboxed display they fall outside it and are passed on as they are.
            buttonsHeld_ = programButtons(event.motion.state);
            motion = {true, event.motion.x, event.motion.y, buttonsHeld_};
            return false;
        case SDL_MOUSEBUTTONDOWN: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;
            const int button = programButton(event.button.button);
            if (!button) return false;
            buttonsHeld_ |= button;
            sink.buttonPressed(event.button.x, event.button.y, button, buttonsHeld_);
            return true;
        }
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;
            const int button = programButton(event.button.button);
            if (!button) return false;
            buttonsHeld_ &= ~button;
            sink.buttonReleased(event.button.x, event.button.y, button, buttonsHeld_);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return deliverTouch(event, motion, sink);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return deliverKey(event, sink);
        case SDL_QUIT:
            // SIGTERM or SIGINT; a close request from the desktop is a window event, ignored.
            sink.terminateRequested();
            return true;
        case SDL_WINDOWEVENT:
        case SDL_SYSWMEVENT:
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            window.windowEvent(event);
            return false;
        default:
            return false;
    }
}

// A finger on the screen is the left button: the first finger down presses it, moves with it
// and lets it go; every other finger while it is down is ignored (a second finger, a palm).
// SDL's own translation into mouse events is off, because it never hears that a touch was taken
// over by the desktop (a Wayland compositor's cancel, as GNOME sends when its edge gesture
// starts): it then counted the finger as down for good and lost the child's next tap. SDL does
// end such a touch itself once the same finger goes down again, and here that is simply a
// release before the press.
bool SdlInput::deliverTouch(const SDL_Event& event, PendingMotion& motion, InputSink& sink) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    if (event.type == SDL_FINGERDOWN ? touch_.down : !isTrackedFinger(finger)) return false;
    // The renderer has put the position in the layout, as a share of its width and height.
    const int x = static_cast<int>(std::lround(finger.x * kFrameWidth));
    const int y = static_cast<int>(std::lround(finger.y * kFrameHeight));
    switch (event.type) {
        case SDL_FINGERDOWN:
            touch_ = {true, finger.touchId, finger.fingerId};
            // The pointer goes where the finger is before it presses there, as a mouse would.
            sink.pointerMoved(x, y, buttonsHeld_);
            buttonsHeld_ |= kLeftButton;
            sink.buttonPressed(x, y, kLeftButton, buttonsHeld_);
            return true;
        case SDL_FINGERMOTION:
            motion = {true, x, y, buttonsHeld_};
            return false;
        default:
            touch_.down = false;
            buttonsHeld_ &= ~kLeftButton;
            sink.buttonReleased(x, y, kLeftButton, buttonsHeld_);
            return true;
    }
}

bool SdlInput::deliverKey(const SDL_Event& event, InputSink& sink) {
    const SDL_Keysym& key = event.key.keysym;
    const bool up = event.type == SDL_KEYUP;
    const uint32_t vk = virtualKeyFor(key.sym, key.scancode);
    const int modifiers = modifierMaskFor(key.mod);
    // Alt counts as held while it is down, including on its own key-down.
    const bool altHeld = (modifiers & kAltMask) != 0 || (vk == VK_MENU && !up);
    const bool passes =
        keyPassesFilter(filter_, vk, key.scancode, up, altHeld, event.key.timestamp);
    if (!passes || up) return false;
    sink.keyPressed(static_cast<int>(vk), modifiers, event.key.repeat != 0);
    return true;
}

}  // namespace cb
