// SDL's event queue turned into the program's input: coalesced motion, buttons, fingers as the
// left button, filtered keys and the request to end. Events about the window itself go to the
// window's own handler.
#pragma once

#include <cstdint>

#include "platform/keyboard_record.h"
#include "platform/platform.h"

union SDL_Event;
struct SDL_TouchFingerEvent;

namespace cb {

// Where SdlInput hands what is not input.
class SdlWindowEvents {
  public:
    virtual ~SdlWindowEvents() = default;
    // Called each time before the queue is read.
    virtual void beforeReading() = 0;
    // A window event, a raw window-system event, a renderer's reset.
    virtual void windowEvent(const SDL_Event& event) = 0;
};

class SdlInput {
  public:
    // The filter every key goes through; none lets every key through.
    void setFilter(KeyboardFilter filter) { filter_ = filter; }
    // Sleeps until input arrives or the timeout passes, then delivers everything pending.
    void wait(double timeoutSeconds, InputSink& sink, SdlWindowEvents& window);
    // Holds the thread without handling input; says whether the program was asked to end.
    static bool pauseHoldingInput(double seconds);

  private:
    // A pointer position not yet delivered: a burst of motion is delivered as its last point.
    struct PendingMotion {
        bool pending = false;
        int x = 0, y = 0, buttons = 0;
    };
    // The finger that stands for the left button while it is down.
    struct Touch {
        bool down = false;
        int64_t device = 0;
        int64_t finger = 0;
    };

    // Whether the event reaches the sink in its own right (motion is held back until then).
    bool reachesSink(const SDL_Event& event) const;
    bool isTrackedFinger(const SDL_TouchFingerEvent& finger) const;
    // Delivers what the queue holds now; says whether any input reached the sink.
    bool deliverPending(InputSink& sink, SdlWindowEvents& window);
    // One event taken off the queue (motion only updates `motion`); true when it reached the
    // sink.
    bool dispatch(const SDL_Event& event, PendingMotion& motion, InputSink& sink,
                  SdlWindowEvents& window);
    bool deliverKey(const SDL_Event& event, InputSink& sink);
    bool deliverTouch(const SDL_Event& event, PendingMotion& motion, InputSink& sink);

    int buttonsHeld_ = 0;
    Touch touch_;
    KeyboardFilter filter_ = nullptr;
};

}  // namespace cb
