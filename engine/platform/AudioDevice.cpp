/*
 * Runs sound output through SDL's audio subsystem and its mixer: samples play on numbered
 * channels, with one music stream beside them. open() tries the real output, then the dummy
 * driver, and builds an object only once one of them has opened. The mixer is global to the
 * process, so the object holds just a driver name and a channel count, and the destructor shuts
 * down what open() started.
 */
#include "engine/platform/AudioDevice.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace engine {

namespace {

Mix_Chunk* asChunk(AudioSample* sample) { return reinterpret_cast<Mix_Chunk*>(sample); }
Mix_Music* asMusic(AudioStream* stream) { return reinterpret_cast<Mix_Music*>(stream); }

// Clamps before scaling to the mixer's 0..128, so 0.5 gives 64 and 1.7 gives 128.
int mixerVolume(float volume) {
  float clamped = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
  return static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME));
}

bool openMixer(std::string& failure) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    failure = Mix_GetError();
    // Undoes the subsystem start, so a failed attempt leaves nothing open and open() can try again
    // with the dummy driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

namespace {

// Overrides SDL_AUDIODRIVER for this one attempt only.
bool openDummyMixer(std::string& failure) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  bool opened = openMixer(failure);
  // Reset whether or not the mixer opened, so that later attempts pick their driver normally
  // again.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return opened;
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(int channels, bool silent) {
  std::string failure;
  bool opened = false;
  if (silent) {
    opened = openDummyMixer(failure);
  } else if (openMixer(failure)) {
    opened = true;
  } else {
    logWarning("AudioDevice: no sound output (%s); playing silently on the dummy driver", failure.c_str());
    opened = openDummyMixer(failure);
  }
  if (!opened) {
    logWarning("AudioDevice: even the dummy driver failed (%s); no sound at all", failure.c_str());
    return nullptr;
  }
  // A missing decoder is only logged; the device is still returned and can play other formats.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    logWarning("AudioDevice: no Ogg Vorbis decoder (%s)", Mix_GetError());
  }
  Mix_AllocateChannels(channels);
  const char* driver = SDL_GetCurrentAudioDriver();
  return std::unique_ptr<AudioDevice>(new AudioDevice(driver ? driver : "unknown", channels));
}

AudioDevice::AudioDevice(std::string driverName, int channels)
    : _driverName(std::move(driverName)), _channels(channels) {}

AudioDevice::~AudioDevice() {
  // Playback stops before the mixer closes, and the mixer closes before the SDL subsystem it runs
  // on.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioSample* AudioDevice::loadSample(const std::string& path) {
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) logWarning("AudioDevice: cannot load the sound \"%s\": %s", path.c_str(), Mix_GetError());
  return reinterpret_cast<AudioSample*>(chunk);
}

void AudioDevice::freeSample(AudioSample* sample) { Mix_FreeChunk(asChunk(sample)); }

double AudioDevice::sampleSeconds(const AudioSample* sample) const {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (!sample || Mix_QuerySpec(&frequency, &format, &channels) == 0) return 0;
  // Loading converts a sample to the output format, so its length is its bytes over the output
  // byte rate: at 44100 Hz, stereo, 16 bit, 352800 bytes last 352800 / 176400 = 2 seconds.
  const double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  const Mix_Chunk* chunk = reinterpret_cast<const Mix_Chunk*>(sample);
  return bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0;
}

int AudioDevice::play(AudioSample* sample, bool loop) {
  // The last argument counts repeats after the first play, so 0 plays once and -1 loops forever.
  return Mix_PlayChannel(-1, asChunk(sample), loop ? -1 : 0);
}

void AudioDevice::halt(int channel) { Mix_HaltChannel(channel); }
void AudioDevice::pause(int channel) { Mix_Pause(channel); }
void AudioDevice::resume(int channel) { Mix_Resume(channel); }
bool AudioDevice::isPlaying(int channel) const { return Mix_Playing(channel) != 0; }
void AudioDevice::setEffectsVolume(float volume) { Mix_Volume(-1, mixerVolume(volume)); }

AudioStream* AudioDevice::loadStream(const std::string& path) {
  Mix_Music* music = Mix_LoadMUS(path.c_str());
  if (!music) logWarning("AudioDevice: cannot load the music \"%s\": %s", path.c_str(), Mix_GetError());
  return reinterpret_cast<AudioStream*>(music);
}

void AudioDevice::freeStream(AudioStream* stream) { Mix_FreeMusic(asMusic(stream)); }

bool AudioDevice::playStream(AudioStream* stream, bool loop) {
  // Music counts plays, not repeats as play() does, so once is 1 here.
  if (Mix_PlayMusic(asMusic(stream), loop ? -1 : 1) != 0) {
    logWarning("AudioDevice: cannot play music: %s", Mix_GetError());
    return false;
  }
  return true;
}

void AudioDevice::haltStream() { Mix_HaltMusic(); }
void AudioDevice::pauseStream() { Mix_PauseMusic(); }
void AudioDevice::resumeStream() { Mix_ResumeMusic(); }
// The mixer reports paused music as playing too, hence the second test.
bool AudioDevice::isStreamPlaying() const { return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }
void AudioDevice::setStreamVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }

}  // namespace engine
