/*
 * Plays effects and one music stream through a single AudioDevice held by a lazily made instance.
 * An effect name is resolved to a full path, the path to a decoded sample, and the sample is
 * played on a mixer channel whose slot records the new handle. Later calls with that handle search
 * the slots to find the channel again. Music has one slot of its own, and volumes pass through one
 * function that also applies muting. When no device could be opened, the calls do nothing or
 * return an empty result.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/base/Log.h"
#include "engine/platform/AudioDevice.h"
#include "engine/resources/FileUtils.h"

#include <iterator>

namespace engine {

namespace {

AudioEngine* gInstance = nullptr;
const int kEffectChannels = 32;
bool gSilentOutput = false;

}  // namespace

AudioEngine* AudioEngine::getInstance() {
  if (!gInstance) gInstance = new AudioEngine();
  return gInstance;
}

void AudioEngine::setSilentOutput(bool silent) { gSilentOutput = silent; }

void AudioEngine::end() {
  delete gInstance;
  gInstance = nullptr;
}

AudioEngine::AudioEngine() : _device(AudioDevice::open(kEffectChannels, gSilentOutput)) {
  if (_device) {
    // One slot per channel the device reports, which bounds the check in playEffect(); 0 marks a
    // channel nothing has started on.
    _channelHandles.assign(static_cast<size_t>(_device->channelCount()), 0);
    log("AudioEngine: audio driver %s", _device->driverName().c_str());
  }
}

AudioEngine::~AudioEngine() {
  if (!_device) return;
  // Playback is halted before the samples and the stream are freed, so nothing plays from released
  // data. The device itself closes after this body, when its unique_ptr is destroyed.
  _device->halt(-1);
  _device->haltStream();
  for (auto& entry : _samples) _device->freeSample(entry.second);
  if (_music) _device->freeStream(_music);
}

std::string AudioEngine::driverName() const { return _device ? _device->driverName() : std::string(); }

AudioSample* AudioEngine::sampleFor(const std::string& path) {
  if (!_device) return nullptr;
  auto resolved = _resolvedPaths.find(path);
  // at() relies on each remembered name pointing to a kept sample; unloadEffect() removes both
  // together to keep that true.
  if (resolved != _resolvedPaths.end()) return _samples.at(resolved->second);
  std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
  if (fullPath.empty()) {
    log("AudioEngine: sound \"%s\" not found", path.c_str());
    return nullptr;
  }
  auto found = _samples.find(fullPath);
  // Two names that resolve to the same file share one sample, so it is decoded and later freed
  // once.
  AudioSample* sample = found != _samples.end() ? found->second : _device->loadSample(fullPath);
  // A failed load is not remembered, so the next request tries the file again.
  if (!sample) return nullptr;
  _samples[fullPath] = sample;
  _resolvedPaths[path] = fullPath;
  return sample;
}

unsigned AudioEngine::nextHandle() {
  if (++_lastHandle == 0) ++_lastHandle;  // 0 means "nothing started"
  return _lastHandle;
}

int AudioEngine::channelOf(unsigned handle) const {
  if (handle == 0 || !_device) return -1;
  for (size_t channel = 0; channel < _channelHandles.size(); ++channel) {
    // A reused channel holds a newer handle, so an old one matches nothing. A finished effect
    // leaves its handle in the slot, which is why the device is asked as well.
    if (_channelHandles[channel] == handle) {
      int mixerChannel = static_cast<int>(channel);
      return _device->isPlaying(mixerChannel) ? mixerChannel : -1;
    }
  }
  return -1;
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
  AudioSample* sample = sampleFor(path);
  if (!sample) return 0;
  int channel = _device->play(sample, loop);
  if (channel < 0 || static_cast<size_t>(channel) >= _channelHandles.size()) {
    log("AudioEngine: no free channel for \"%s\"", path.c_str());
    return 0;
  }
  unsigned handle = nextHandle();
  // Overwriting the slot is what makes the handle of the channel's previous effect invalid.
  _channelHandles[static_cast<size_t>(channel)] = handle;
  return handle;
}

void AudioEngine::stopEffect(unsigned handle) {
  int channel = channelOf(handle);
  if (channel >= 0) _device->halt(channel);
}

void AudioEngine::pauseEffect(unsigned handle) {
  int channel = channelOf(handle);
  if (channel >= 0) _device->pause(channel);
}

void AudioEngine::resumeEffect(unsigned handle) {
  int channel = channelOf(handle);
  if (channel >= 0) _device->resume(channel);
}

bool AudioEngine::isEffectPlaying(unsigned handle) const { return channelOf(handle) >= 0; }

void AudioEngine::stopAllEffects() {
  // Channel -1 addresses all effect channels at once; the music stream is not touched.
  if (_device) _device->halt(-1);
}

void AudioEngine::pauseAllEffects() {
  if (_device) _device->pause(-1);
}

void AudioEngine::resumeAllEffects() {
  if (_device) _device->resume(-1);
}

void AudioEngine::preloadEffect(const std::string& path) { sampleFor(path); }

void AudioEngine::unloadEffect(const std::string& path) {
  if (!_device) return;
  auto resolved = _resolvedPaths.find(path);
  // A remembered name gives its path directly; otherwise the file lookup still finds a sample that
  // was loaded under another name.
  auto found = _samples.find(resolved != _resolvedPaths.end() ? resolved->second
                                                               : FileUtils::getInstance()->fullPathForFilename(path));
  if (found == _samples.end()) return;
  _device->freeSample(found->second);
  // Drops each name that led to this file, since a leftover would make sampleFor() look up a
  // missing sample. This precedes the erase below because it compares with found->first.
  for (auto name = _resolvedPaths.begin(); name != _resolvedPaths.end();) {
    name = name->second == found->first ? _resolvedPaths.erase(name) : std::next(name);
  }
  _samples.erase(found);
}

bool AudioEngine::isEffectLoaded(const std::string& path) const {
  std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
  return !fullPath.empty() && _samples.count(fullPath) != 0;
}

double AudioEngine::decodedLength(const std::string& path) {
  if (!_device) return 0;
  std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
  if (fullPath.empty()) {
    log("AudioEngine: sound \"%s\" not found", path.c_str());
    return 0;
  }
  auto kept = _samples.find(fullPath);
  // A kept sample is measured as it is; one decoded just for this call is freed again below.
  if (kept != _samples.end()) return _device->sampleSeconds(kept->second);
  AudioSample* sample = _device->loadSample(fullPath);
  if (!sample) return 0;
  double seconds = _device->sampleSeconds(sample);
  _device->freeSample(sample);
  return seconds;
}

void AudioEngine::setEffectsVolume(float volume) {
  _effectsVolume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
  applyVolumes();
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) { loadMusic(path); }

bool AudioEngine::loadMusic(const std::string& path) {
  if (!_device) return false;
  std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
  if (fullPath.empty()) {
    log("AudioEngine: music \"%s\" not found", path.c_str());
    return false;
  }
  // Music already loaded is left untouched, so preloading the current track does not interrupt it.
  if (_music && fullPath == _musicPath) return true;
  // The old stream goes before the new one loads, so a file that fails to load leaves no music and
  // an empty path. A name that is not found returned earlier and leaves the current music alone.
  stopBackgroundMusic(true);
  _music = _device->loadStream(fullPath);
  if (_music) _musicPath = fullPath;
  return _music != nullptr;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  if (loadMusic(path)) _device->playStream(_music, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
  if (!_device) return;
  _device->haltStream();
  if (releaseData && _music) {
    _device->freeStream(_music);
    _music = nullptr;
    _musicPath.clear();
  }
}

void AudioEngine::pauseBackgroundMusic() {
  if (_device) _device->pauseStream();
}

void AudioEngine::resumeBackgroundMusic() {
  if (_device) _device->resumeStream();
}

bool AudioEngine::isBackgroundMusicPlaying() const { return _device && _device->isStreamPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
  _musicVolume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
  applyVolumes();
}

void AudioEngine::setMuted(bool muted) {
  _muted = muted;
  applyVolumes();
}

void AudioEngine::applyVolumes() {
  if (!_device) return;
  // Muting sends 0 to the device but keeps the stored volumes, so unmuting restores them,
  // including changes made while muted.
  _device->setEffectsVolume(_muted ? 0 : _effectsVolume);
  _device->setStreamVolume(_muted ? 0 : _musicVolume);
}

}  // namespace engine
