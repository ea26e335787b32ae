// The product's platform: a front over SDL2 and the engines beside it. SdlSession opens SDL;
// SdlScreen is the window and its display mode; SdlCursors the cursors; SdlInput turns SDL's
// queue into input; DesktopLock holds the desktop's shortcuts, the pointer and the console keys
// (over WaylandShortcuts, X11WindowState and X11ConsoleKeys); MixerAudio plays effects and
// music; printOnDefaultPrinter prints through CUPS; ProgramStarter starts the intro. The
// front owns them, passes each call on, and joins the window's events to the screen and the
// lock.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_input.h"

struct SDL_Window;

namespace cb {

class DesktopLock;
class MixerAudio;
class ProgramStarter;
class SdlCursors;
class SdlScreen;
class SdlSession;

class SdlPlatform : public Platform, private SdlWindowEvents {
  public:
    // Opens SDL, the hidden window with the given icon, and the mixer (sound that cannot be
    // opened leaves effects silent). Throws PlatformError when there is no display to draw on.
    explicit SdlPlatform(const Image& icon);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    float timer() override;
    double steadySeconds() override;
    void waitEvents(double timeoutSeconds, InputSink& sink) override;
    bool pauseHoldingInput(double seconds) override;
    void setWindowVisible(bool visible) override;
    void minimizeWindow() override;
    void setCursor(const Cursor& cursor) override;
    void present(const Image& frame, const std::vector<Rect>& changed) override;
    uint32_t installKeyboardFilter(KeyboardFilter filter) override;
    void removeKeyboardFilter(uint32_t handle) override;
    void setDisplayMode(int width, int height, int bitsPerPixel) override;
    void restoreDisplayMode() override;
    void startProgram(const std::string& path) override;
    void playEffect(const std::string& path) override;
    void openMusic() override;
    void setMusicVolume(int hundredthsOfDecibel) override;
    void loadMusic(const std::string& path) override;
    void playMusic() override;
    void stopMusic() override;
    bool musicPlaying() override;
    void closeMusic() override;
    void printPicture(const Image& picture, const std::string& title) override;
    void openUrl(const std::string& url) override;
    [[noreturn]] void exitNow() override;

    // What the window shows now, read back from the renderer at its output size (screenshots
    // and tests).
    Image capture();
    SDL_Window* window() const;

  protected:
    // The programs started that have not yet been seen to end. The product leaves them to
    // run; a harness that runs the program hundreds of times in a row stops them itself.
    const std::vector<pid_t>& startedPrograms() const;

  private:
    void shutDown();
    // The system's session ends and will not wait (see SdlSession): the book ends as the exit
    // dialog's Yes ends it, through the input sink of the wait under way, or at once.
    [[noreturn]] void sessionEnds();
    // SdlInput's calls: the lock looks at what the compositor said before the queue is read;
    // the screen and the lock follow the window's own events.
    void beforeReading() override;
    void windowEvent(const SDL_Event& event) override;
    void keepFullScreen(bool back);

    // Made in this order and ended in the reverse one (shutDown).
    std::unique_ptr<SdlSession> session_;
    std::unique_ptr<SdlScreen> screen_;
    std::unique_ptr<SdlCursors> cursors_;
    std::unique_ptr<DesktopLock> lock_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<MixerAudio> audio_;
    std::unique_ptr<ProgramStarter> programs_;
    // The sink of the wait under way, if any.
    InputSink* waitingSink_ = nullptr;
};

}  // namespace cb
