#pragma once

#include <memory>
#include <string>

namespace engine {

// Opaque decoded sound effect and streamed music of the mixer.
struct AudioSample;
struct AudioStream;

// The sound output and its mixer (SDL_mixer): effects play on numbered channels, one music stream
// plays beside them. Volumes are fractions 0..1.
class AudioDevice {
 public:
  // Opens the sound output with `channels` effect channels. When no output device can be opened
  // (no sound card, CI) it opens SDL's silent "dummy" driver instead, which plays everything in
  // real time without sound. Null, with a log line, only when even that fails. `silent` opens the
  // dummy driver straight away, probing no device (headless and muted runs).
  static std::unique_ptr<AudioDevice> open(int channels, bool silent = false);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
  const std::string& driverName() const { return _driverName; }
  int channelCount() const { return _channels; }

  // Decodes a whole effect file (Ogg Vorbis, WAV); null, with a log line, when it cannot.
  AudioSample* loadSample(const std::string& path);
  // Stops the channels playing it first.
  void freeSample(AudioSample* sample);
  // Length of the decoded sound in seconds at the mixer's output rate.
  double sampleSeconds(const AudioSample* sample) const;
  // The channel it plays on, or -1 when every channel is busy.
  int play(AudioSample* sample, bool loop);
  void halt(int channel);  // -1: every channel
  void pause(int channel);
  void resume(int channel);
  // Playing or paused; false once the effect has finished.
  bool isPlaying(int channel) const;
  void setEffectsVolume(float volume);

  AudioStream* loadStream(const std::string& path);
  void freeStream(AudioStream* stream);
  bool playStream(AudioStream* stream, bool loop);
  void haltStream();
  void pauseStream();
  void resumeStream();
  // Playing and not paused.
  bool isStreamPlaying() const;
  void setStreamVolume(float volume);

 private:
  AudioDevice(std::string driverName, int channels);

  std::string _driverName;
  int _channels;
};

}  // namespace engine
