// placeholder until the engine lands: the music through Windows' own MIDI player.
#include <utility>

#include "platform/audio/midi_music.h"
#include "platform/errors.h"

namespace cb {

struct MidiMusic::Engine {};

MidiMusic::MidiMusic() {
    throw PlatformError("no MIDI playback");
}

MidiMusic::~MidiMusic() = default;

void MidiMusic::setVolume(int) {}

void MidiMusic::setPiece(std::vector<uint8_t>) {}

void MidiMusic::play() {
    throw PlatformError("no MIDI playback");
}

void MidiMusic::stop() {}

bool MidiMusic::playing() {
    return false;
}

}  // namespace cb
