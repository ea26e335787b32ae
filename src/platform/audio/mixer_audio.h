// Effects and music through SDL_mixer: effects on one channel, each read from its file when it
// is played; the music through the system's MIDI engine (MidiMusic). Effects never fail to the
// caller; no sound device means silence. The calls mean what Platform's of the same names say.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/midi_music.h"

struct Mix_Chunk;

namespace cb {

class MixerAudio {
  public:
    // Opens the mixer on the default sound device; without one, everything stays silent.
    MixerAudio();
    ~MixerAudio();
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void playEffect(const std::string& path);
    void openMusic();
    void setMusicVolume(int hundredthsOfDecibel);
    void loadMusic(const std::string& path);
    void playMusic();
    void stopMusic();
    bool musicPlaying() const;
    void closeMusic();

  private:
    bool open_ = false;
    Mix_Chunk* effect_ = nullptr;
    // Made when the music is first switched on, and kept from then on.
    std::unique_ptr<MidiMusic> music_;
    int musicVolume_ = kLoudestMusicVolume;  // hundredths of a decibel
};

}  // namespace cb
