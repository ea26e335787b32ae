// The music on Windows: the system's own MIDI player through SDL_mixer's native MIDI
// (midiStream on the MIDI mapper), which plays outside the mixer's stream.
#include <SDL.h>
#include <SDL_mixer.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/midi_music.h"
#include "platform/errors.h"

namespace cb {
namespace {

// The loudest master volume the program uses is the player's full volume; below it the volume
// falls as the decibels say, as an amplitude.
int mixerVolume(int hundredthsOfDecibel) {
    const double share = shareOfLoudest(hundredthsOfDecibel);
    return std::clamp(static_cast<int>(std::lround(share * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

// Whether Windows has a MIDI player to open: SDL_mixer's own check, made here because
// SDL_mixer loads a piece without one and then plays nothing, silently.
bool midiPlayerOpens() {
    HMIDISTRM stream = nullptr;
    UINT device = MIDI_MAPPER;
    if (midiStreamOpen(&stream, &device, 1, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return false;
    midiStreamClose(stream);
    return true;
}

}  // namespace

struct MidiMusic::Engine {
    Mix_Music* piece = nullptr;
    int volume = MIX_MAX_VOLUME;

    void release() {
        if (!piece) return;
        Mix_HaltMusic();
        Mix_FreeMusic(piece);
        piece = nullptr;
    }
};

MidiMusic::MidiMusic() : engine_(std::make_unique<Engine>()) {
    if (!midiPlayerOpens()) throw PlatformError("no MIDI playback");
}

MidiMusic::~MidiMusic() {
    engine_->release();
}

void MidiMusic::setVolume(int hundredthsOfDecibel) {
    engine_->volume = mixerVolume(hundredthsOfDecibel);
    Mix_VolumeMusic(engine_->volume);
}

void MidiMusic::setPiece(std::vector<uint8_t> midi) {
    engine_->release();
    if (midi.empty()) return;
    // The player reads the whole piece into its own list of events here.
    engine_->piece = Mix_LoadMUS_RW(SDL_RWFromConstMem(midi.data(), int(midi.size())), 1);
    if (!engine_->piece) throw PlatformError(std::string("not a MIDI piece: ") + Mix_GetError());
}

void MidiMusic::play() {
    if (!engine_->piece) throw PlatformError("no piece to play");
    // Each play opens the player anew, from the top of the piece.
    if (Mix_PlayMusic(engine_->piece, 1) != 0)
        throw PlatformError(std::string("the piece cannot be played: ") + Mix_GetError());
    // The player takes the volume only once it is open, so it is given again now.
    Mix_VolumeMusic(engine_->volume);
}

void MidiMusic::stop() {
    Mix_HaltMusic();
}

bool MidiMusic::playing() {
    return Mix_PlayingMusic() != 0;
}

}  // namespace cb
