// The music's engine: one MIDI piece played through the system's synthesiser into the mixer.
// One implementation a system: fluid_music.cpp renders it with our own FluidSynth synthesiser
// into the mixer's music stream.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace cb {

// The mixer's format, asked for exactly so that a synthesiser can write into its stream; SDL
// converts for a device that wants another.
constexpr int kMixerRate = 44100;
constexpr int kMixerChannels = 2;

// The loudest master volume the program asks for, in hundredths of a decibel: each engine's
// full level. A volume below it as an amplitude, a share of the loudest's.
constexpr int kLoudestMusicVolume = 150;
inline double shareOfLoudest(int hundredthsOfDecibel) {
    return std::pow(10.0, (hundredthsOfDecibel - kLoudestMusicVolume) / 2000.0);
}

class MidiMusic {
  public:
    // Made when the music is first switched on, with the mixer open; it keeps what it loads
    // once (a soundfont) from then on. Throws PlatformError when there is no MIDI playback.
    MidiMusic();
    // Silent, and the mixer is done with it, when this returns.
    ~MidiMusic();
    MidiMusic(const MidiMusic&) = delete;
    MidiMusic& operator=(const MidiMusic&) = delete;

    // The master volume in hundredths of a decibel; 150 is the loudest the program asks for.
    void setVolume(int hundredthsOfDecibel);
    // Takes a whole MIDI file as the piece; what was playing stops. An empty one: no piece.
    void setPiece(std::vector<uint8_t> midi);
    // Starts the piece from its beginning, once; throws PlatformError when there is none.
    void play();
    // Silences it when it returns.
    void stop();
    // True from play until the piece's last note has been played.
    bool playing();

  private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

}  // namespace cb
