// The music on Linux: our own FluidSynth synthesiser (MidiSynth) with Debian's General MIDI
// soundfont, rendering into SDL_mixer's music stream on the mixer's thread.
#include <SDL.h>
#include <SDL_mixer.h>

#include <utility>

#include "platform/audio/midi_music.h"
#include "platform/audio/midi_synth.h"

namespace cb {
namespace {

// Debian's General MIDI soundfont (the alternative that timgm6mb-soundfont installs).
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

// The synthesiser's gain at the loudest master volume the program uses, 150 hundredths of a
// decibel (FluidSynth's own default is 0.2). At 1.2 the book's tune measures about -21 dB RMS
// over a whole run, four to five decibels under the effects (made to -16.7 dB RMS), so an
// effect stands out over it without the tune sounding faint; its peaks stay under -3 dB.
constexpr double kLoudestGain = 1.2;

double musicGain(int hundredthsOfDecibel) {
    return kLoudestGain * shareOfLoudest(hundredthsOfDecibel);
}

void SDLCALL renderMusic(void* synth, Uint8* stream, int bytes) {
    static_cast<MidiSynth*>(synth)->render(reinterpret_cast<int16_t*>(stream),
                                           bytes / (kMixerChannels * 2));
}

}  // namespace

struct MidiMusic::Engine {
    MidiSynth synth{kSoundFont, kMixerRate};
};

MidiMusic::MidiMusic() : engine_(std::make_unique<Engine>()) {
    engine_->synth.setGain(musicGain(kLoudestMusicVolume));
    Mix_HookMusic(renderMusic, &engine_->synth);
}

MidiMusic::~MidiMusic() {
    Mix_HookMusic(nullptr, nullptr);  // the mixer's thread is done with it when this returns
}

void MidiMusic::setVolume(int hundredthsOfDecibel) {
    engine_->synth.setGain(musicGain(hundredthsOfDecibel));
}

void MidiMusic::setPiece(std::vector<uint8_t> midi) {
    engine_->synth.setPiece(std::move(midi));
}

void MidiMusic::play() {
    engine_->synth.play();
}

void MidiMusic::stop() {
    engine_->synth.stop();
}

bool MidiMusic::playing() {
    return engine_->synth.playing();
}

}  // namespace cb
