#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <utility>

#include "platform/audio/mixer_audio.h"
#include "platform/local_clock.h"
#include "platform/print/printer.h"
#include "platform/process/program_starter.h"
#include "platform/sdl/desktop_lock.h"
#include "platform/sdl/sdl_cursors.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sdl/sdl_session.h"

namespace cb {

SdlPlatform::SdlPlatform(const Image& icon) {
    session_ = std::make_unique<SdlSession>();
    try {
        screen_ = std::make_unique<SdlScreen>(icon, session_->compositorKeepsMode());
        cursors_ = std::make_unique<SdlCursors>();
        lock_ = std::make_unique<DesktopLock>(screen_->window());
        input_ = std::make_unique<SdlInput>();
        audio_ = std::make_unique<MixerAudio>();
        programs_ = std::make_unique<ProgramStarter>();
        SdlSession::whenTheSessionEnds([this] { sessionEnds(); });
    } catch (...) {
        shutDown();
        throw;
    }
}

SdlPlatform::~SdlPlatform() {
    SdlSession::whenTheSessionEnds(nullptr);
    shutDown();
}

void SdlPlatform::shutDown() {
    programs_.reset();
    audio_.reset();
    input_.reset();
    lock_.reset();
    cursors_.reset();
    screen_.reset();
    session_.reset();
}

void SdlPlatform::exitNow() {
    // The end has begun, and another request to end has nothing to add.
    SdlSession::ignoreRequestsToEnd();
    shutDown();
    SdlSession::endProcess();
}

float SdlPlatform::timer() {
    return static_cast<float>(secondsSinceLocalMidnight());
}

double SdlPlatform::steadySeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::waitEvents(double timeoutSeconds, InputSink& sink) {
    programs_->collectEnded();
    InputSink* outer = std::exchange(waitingSink_, &sink);
    try {
        input_->wait(timeoutSeconds, sink, *this);
    } catch (...) {
        waitingSink_ = outer;
        throw;
    }
    waitingSink_ = outer;
    programs_->collectEnded();
}

// Yes ends the program and does not return; should it fail, the program ends all the same.
void SdlPlatform::sessionEnds() {
    if (waitingSink_) waitingSink_->terminateRequested();
    SdlPlatform::exitNow();
}

bool SdlPlatform::pauseHoldingInput(double seconds) {
    return SdlInput::pauseHoldingInput(seconds);
}

void SdlPlatform::beforeReading() {
    lock_->keepHolding();
}

void SdlPlatform::windowEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                    screen_->render();
                    lock_->holdAgain();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    keepFullScreen(false);
                    screen_->render();
                    break;
                // The window minimised (the info panel's links do it, and so can the desktop),
                // back, shown, or given or denied the keyboard: the desktop's shortcuts are let
                // go or held again. A restore is also what SDL reports when the desktop took
                // full screen away.
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    keepFullScreen(!lock_->windowManagerTellsWhenBack());
                    lock_->update();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    lock_->update();
                    break;
                default:
                    break;
            }
            break;
        case SDL_SYSWMEVENT:
            switch (lock_->windowManagerEvent(event)) {
                case DesktopLock::Change::wentAway:
                    screen_->wentAway();
                    lock_->update();
                    break;
                case DesktopLock::Change::back:
                    keepFullScreen(true);
                    lock_->update();
                    break;
                case DesktopLock::Change::none:
                    break;
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
            screen_->textureLost();
            break;
        case SDL_RENDER_TARGETS_RESET:
            screen_->render();
            break;
        default:
            break;
    }
}

void SdlPlatform::keepFullScreen(bool back) {
    screen_->keepFullScreen(back, lock_->windowShows());
}

void SdlPlatform::setWindowVisible(bool visible) {
    if (visible)
        screen_->show();
    else
        screen_->hide();
    lock_->update();
}

void SdlPlatform::minimizeWindow() {
    screen_->minimise();
}
void SdlPlatform::setCursor(const Cursor& cursor) {
    cursors_->show(cursor);
}
void SdlPlatform::present(const Image& frame, const std::vector<Rect>& changed) {
    screen_->present(frame, changed);
}
Image SdlPlatform::capture() {
    return screen_->capture();
}
SDL_Window* SdlPlatform::window() const {
    return screen_->window();
}

// The filter works on the keys the window receives, unless the lock puts every key through it
// before the window sees them. Holding the desktop's shortcuts is what keeps the rest from the
// desktop; where the desktop offers no way to hold them the filter is still installed.
uint32_t SdlPlatform::installKeyboardFilter(KeyboardFilter filter) {
    if (!lock_->setFilter(filter)) return 0;
    input_->setFilter(lock_->filtersKeys() ? nullptr : filter);
    return 1;
}

void SdlPlatform::removeKeyboardFilter(uint32_t) {
    input_->setFilter(nullptr);
    lock_->setFilter(nullptr);
}

void SdlPlatform::setDisplayMode(int width, int height, int bitsPerPixel) {
    screen_->setDisplayMode(width, height, bitsPerPixel);
}
void SdlPlatform::restoreDisplayMode() {
    screen_->restoreDisplayMode();
}

void SdlPlatform::startProgram(const std::string& path) {
    programs_->start(path);
}
const std::vector<pid_t>& SdlPlatform::startedPrograms() const {
    return programs_->running();
}

void SdlPlatform::playEffect(const std::string& path) {
    audio_->playEffect(path);
}
void SdlPlatform::openMusic() {
    audio_->openMusic();
}
void SdlPlatform::setMusicVolume(int hundredthsOfDecibel) {
    audio_->setMusicVolume(hundredthsOfDecibel);
}
void SdlPlatform::loadMusic(const std::string& path) {
    audio_->loadMusic(path);
}
void SdlPlatform::playMusic() {
    audio_->playMusic();
}
void SdlPlatform::stopMusic() {
    audio_->stopMusic();
}
bool SdlPlatform::musicPlaying() {
    return audio_->musicPlaying();
}
void SdlPlatform::closeMusic() {
    audio_->closeMusic();
}

void SdlPlatform::printPicture(const Image& picture, const std::string& title) {
    printOnDefaultPrinter(picture, title);
}

// SDL hands the address to the desktop's opener (xdg-open) and does not wait for the browser.
void SdlPlatform::openUrl(const std::string& url) {
    SDL_OpenURL(url.c_str());
}

}  // namespace cb
