#include "platform/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/audio/midi_music.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/sdl_memory_ceiling.h"

namespace cb {
namespace {

constexpr int kBufferFrames = 1024;

// Every effect plays on this channel, so a new one cuts off the one before.
constexpr int kEffectChannel = 0;

// The largest sound file read, many times the longest sound of the book.
constexpr size_t kMaxSoundBytes = size_t(16) << 20;

bool startsWith(const std::vector<uint8_t>& bytes, size_t at, const char* magic) {
    const size_t n = std::strlen(magic);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}

// A whole MIDI file; throws PlatformError when it is missing, not an ordinary file, too large
// or no MIDI file.
std::vector<uint8_t> readMidiFile(const std::string& path) {
    std::vector<uint8_t> bytes = readWholeFile(resolvePath(path), kMaxSoundBytes);
    if (!startsWith(bytes, 0, "MThd")) throw PlatformError("not a MIDI file: " + path);
    return bytes;
}

}  // namespace

MixerAudio::MixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudioDevice(kMixerRate, AUDIO_S16SYS, kMixerChannels, kBufferFrames, nullptr, 0) !=
        0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    closeMusic();
    Mix_HaltChannel(-1);
    if (effect_) Mix_FreeChunk(effect_);
    effect_ = nullptr;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::playEffect(const std::string& path) {
    if (!open_) return;
    // Read before cutting the one playing, so a slow disk does not leave a gap of silence.
    // Only a WAV file is played: SDL_mixer would hand any other content to whichever of its
    // decoders claims it, down to decoding a whole module of garbage before returning.
    Mix_Chunk* next = nullptr;
    try {
        const std::vector<uint8_t> bytes = readWholeFile(resolvePath(path), kMaxSoundBytes);
        if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE")) {
            // SDL reserves what the file's data chunk says it holds, before reading it.
            const SdlMemoryCeiling ceiling;
            next = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        }
    } catch (const PlatformError&) {
        // Missing or not a file: silence, and what was playing stops all the same.
    }
    // Once halted, the previous chunk is no longer read by the mixer and can go.
    Mix_HaltChannel(kEffectChannel);
    if (effect_) Mix_FreeChunk(effect_);
    effect_ = next;
    if (effect_ && Mix_PlayChannel(kEffectChannel, effect_, 0) < 0) {
        Mix_FreeChunk(effect_);
        effect_ = nullptr;
    }
}

// The music's engine is made on the first call only: nothing of it exists before the music is
// first switched on, and afterwards it stays (with the soundfont it loaded).
void MixerAudio::openMusic() {
    if (!open_) throw PlatformError("no audio device");
    if (music_) return;
    music_ = std::make_unique<MidiMusic>();
    music_->setVolume(musicVolume_);
}

void MixerAudio::setMusicVolume(int hundredthsOfDecibel) {
    if (!open_) throw PlatformError("no audio device");
    musicVolume_ = hundredthsOfDecibel;
    if (music_) music_->setVolume(hundredthsOfDecibel);
}

// The file is read again on every call, so a changed or missing tune shows at once.
void MixerAudio::loadMusic(const std::string& path) {
    if (!music_) throw PlatformError("no MIDI playback");
    music_->setPiece({});  // what played stops, and a file that fails leaves nothing loaded
    music_->setPiece(readMidiFile(path));
}

void MixerAudio::playMusic() {
    if (!music_) throw PlatformError("no music loaded");
    music_->play();
}

void MixerAudio::stopMusic() {
    if (music_) music_->stop();
}

bool MixerAudio::musicPlaying() const {
    return music_ && music_->playing();
}

void MixerAudio::closeMusic() {
    music_.reset();
}

}  // namespace cb
