#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioDevice;
struct AudioSample;
struct AudioStream;

// The sound engine: short effects that play side by side, each identified by a handle, and one
// background music that streams from its file. Files are names for FileUtils ("sound/Laser-1.ogg").
//
// Without a sound card the engine plays on a silent driver, so everything behaves the same (handles,
// looping, pausing) and the game never fails to start for want of sound. Volumes are 0..1.
class AudioEngine {
 public:
  static AudioEngine* getInstance();
  // Whether the instance, when it is made, opens the silent driver at once instead of probing for
  // a sound card first (headless and muted runs: no device noise, a faster start). Set it before
  // the first getInstance(); it stays for later instances.
  static void setSilentOutput(bool silent);
  // Stops everything, frees every sound and closes the output.
  static void end();

  // Starts an effect and returns its handle, or 0 when nothing was started (missing or unreadable
  // file, every channel busy). Loads the file on first use. A looping effect plays until stopped.
  unsigned playEffect(const std::string& path, bool loop = false);
  // A handle whose effect has finished or was stopped is no longer valid: stopping it again, or
  // pausing it, does nothing, even when a newer effect plays on the same mixer channel.
  void stopEffect(unsigned handle);
  void pauseEffect(unsigned handle);
  void resumeEffect(unsigned handle);
  bool isEffectPlaying(unsigned handle) const;  // playing or paused
  void stopAllEffects();
  void pauseAllEffects();
  void resumeAllEffects();
  // Decodes the file now so its first playEffect() does not stall a frame.
  void preloadEffect(const std::string& path);
  // Stops the effect's channels and frees it.
  void unloadEffect(const std::string& path);
  // True while the effect's file is decoded and kept (by preloadEffect() or a first playEffect()).
  bool isEffectLoaded(const std::string& path) const;
  // Decodes the whole of a sound file, effect or music, and returns its length in seconds; 0, with
  // a log line, when it is missing or does not decode. Keeps nothing it did not already keep: for
  // checking the sounds a build ships without holding them all in memory.
  double decodedLength(const std::string& path);
  void setEffectsVolume(float volume);
  float effectsVolume() const { return _effectsVolume; }

  void preloadBackgroundMusic(const std::string& path);
  // Replaces any music that plays. Loads the file unless it is the one already loaded.
  void playBackgroundMusic(const std::string& path, bool loop = true);
  // `releaseData` also frees the loaded music; otherwise a later play of the same file reuses it.
  void stopBackgroundMusic(bool releaseData = false);
  // Full path of the loaded music (playing, paused or stopped without releasing), else empty.
  const std::string& backgroundMusicPath() const { return _musicPath; }
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  // Playing and not paused.
  bool isBackgroundMusicPlaying() const;
  void setBackgroundMusicVolume(float volume);
  float backgroundMusicVolume() const { return _musicVolume; }

  // Silences all output while keeping everything else as it is (the desktop program's --mute).
  void setMuted(bool muted);
  bool isMuted() const { return _muted; }

  // The audio driver in use ("dummy" when there is no sound output), empty when there is none.
  std::string driverName() const;

 private:
  AudioEngine();
  ~AudioEngine();

  AudioSample* sampleFor(const std::string& path);
  // True when the music of `path` is loaded (now or before).
  bool loadMusic(const std::string& path);
  // The channel an effect handle still plays on, or -1.
  int channelOf(unsigned handle) const;
  unsigned nextHandle();
  void applyVolumes();

  std::unique_ptr<AudioDevice> _device;
  std::map<std::string, AudioSample*> _samples;  // by full path
  // The full path each name of a kept effect resolved to: an effect played again (a robot's step,
  // a hit) is found without asking the file system, which cost every play a file open per folder.
  std::map<std::string, std::string> _resolvedPaths;
  std::vector<unsigned> _channelHandles;         // the handle that last started on each channel
  unsigned _lastHandle = 0;
  AudioStream* _music = nullptr;
  std::string _musicPath;  // full path of _music
  float _effectsVolume = 1;
  float _musicVolume = 1;
  bool _muted = false;
};

}  // namespace engine
