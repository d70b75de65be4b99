#include "platform/sound/sound_output.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/io/audio.h"
#include "platform/engine/io/device.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/sound/clip_synth.h"

namespace redoubt::sound {
namespace {

using Samples = std::shared_ptr<const std::vector<float>>;

struct Voice {
  Ref<AudioSource> source;
  bool oneShot = false;
  Samples samples;
  bool repeat = false;     // the samples repeat (music)
  bool loop = false;       // the source loops: play until stopped
  size_t length = 0;       // samples the clip lasts when it does not loop
  size_t position = 0;
  float volumeScale = 1;   // a one-shot's own scale
  float gain = 1;          // from the source, set by Sync
  bool paused = false;     // the source's own Pause
  bool held = false;       // a sound of the game world while the game is paused
  bool withGame = true;    // holds while the game is paused (not music or the interface's sounds)
};

// Music and the interface's sounds (clicks, rewards) go on while the game is paused by time scale
// 0 (the fail panel, a rating asked for), as menus run in real time; the fight's sounds hold.
bool HoldsWithGame(const AudioClip* clip) {
  if (!clip) return true;
  return clip->kind != ClipKind::Music && clip->kind != ClipKind::Click && clip->kind != ClipKind::Reward;
}

// Sounds placed in the world (spatial blend 1) fall off with the distance to the listener, the
// object tagged "MainCamera": full within kNearMetres, then as kNearMetres / distance.
constexpr float kNearMetres = 8.0f;

}  // namespace

struct SoundOutput::State {
  SDL_AudioDeviceID device = 0;
  bool audioStarted = false;
  ListenerId listener = 0;
  std::map<const AudioClip*, Samples> synthesised;
  std::vector<Voice> voices;  // under the device lock
  std::atomic<long long> mixed{0};
  bool devicePaused = false;
  bool gamePaused = false;  // time scale 0 as of the last Sync
  Ref<GameObject> listenerObject;

  Samples SamplesOf(const AudioClip* clip) {
    auto& slot = synthesised[clip];
    if (!slot) slot = std::make_shared<const std::vector<float>>(SynthesiseClip(*clip, kSampleRate));
    return slot;
  }

  // Runs on SDL's audio thread.
  void Mix(float* out, int frames) {
    std::fill(out, out + frames * 2, 0.0f);
    for (Voice& v : voices) {
      if (v.paused || v.held || !v.samples || v.samples->empty()) continue;
      const std::vector<float>& s = *v.samples;
      for (int i = 0; i < frames; ++i) {
        if (!v.loop && v.position >= v.length) break;
        const size_t at = v.repeat || v.loop ? v.position % s.size() : v.position;
        if (at < s.size()) {
          const float x = s[at] * v.gain;
          out[2 * i] += x;
          out[2 * i + 1] += x;
        }
        ++v.position;
      }
    }
    // A soft limit instead of hard clipping when many sounds meet.
    for (int i = 0; i < frames * 2; ++i) out[i] = out[i] / (1.0f + std::abs(out[i]) * 0.3f);
    mixed += frames;
  }

  static void Callback(void* self, Uint8* stream, int bytes) {
    static_cast<State*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
  }

  void OnEvent(AudioSource& source, AudioSourceEvent event, const AudioClip* clip, float volumeScale) {
    if (!device) return;
    // Synthesised outside the lock: the mixer never waits for a new clip.
    Samples samples = clip && (event == AudioSourceEvent::Play || event == AudioSourceEvent::OneShot)
                          ? SamplesOf(clip)
                          : nullptr;
    SDL_LockAudioDevice(device);
    const auto ofSource = [&source](const Voice& v) { return v.source.get() == &source; };
    switch (event) {
      case AudioSourceEvent::Play:
        std::erase_if(voices, [&](const Voice& v) { return ofSource(v) && !v.oneShot; });
        voices.push_back(Voice{Ref<AudioSource>(&source), false, samples, RepeatsWhilePlaying(*clip), source.loop,
                               static_cast<size_t>(clip->length * kSampleRate), 0, 1.0f, GainOf(source, 1.0f),
                               false, gamePaused && HoldsWithGame(clip), HoldsWithGame(clip)});
        break;
      case AudioSourceEvent::OneShot:
        voices.push_back(Voice{Ref<AudioSource>(&source), true, samples, RepeatsWhilePlaying(*clip), false,
                               static_cast<size_t>(clip->length * kSampleRate), 0, volumeScale,
                               GainOf(source, volumeScale), false, gamePaused && HoldsWithGame(clip),
                               HoldsWithGame(clip)});
        break;
      case AudioSourceEvent::Stop: std::erase_if(voices, ofSource); break;
      case AudioSourceEvent::Pause:
      case AudioSourceEvent::UnPause:
        for (Voice& v : voices)
          if (ofSource(v) && !v.oneShot) v.paused = event == AudioSourceEvent::Pause;
        break;
    }
    SDL_UnlockAudioDevice(device);
  }

  GameObject* Listener() {
    if (!listenerObject) listenerObject = Ref<GameObject>(GameObject::FindWithTag("MainCamera"));
    return listenerObject.get();
  }

  float GainOf(const AudioSource& source, float volumeScale) {
    if (source.mute) return 0.0f;
    float gain = static_cast<float>(source.volume) * volumeScale * AudioListener::volume;
    const float blend = source.spatialBlend;
    if (blend > 0) {
      if (GameObject* listener = Listener()) {
        const float d = Vector3::Distance(source.transform()->position(), listener->transform()->position());
        gain *= (1.0f - blend) + blend * (d > kNearMetres ? kNearMetres / d : 1.0f);
      }
    }
    return std::clamp(gain, 0.0f, 1.0f);
  }
};

SoundOutput::SoundOutput() : state_(std::make_unique<State>()) {}

SoundOutput::~SoundOutput() {
  if (state_->listener) AudioSource::Events().Remove(state_->listener);
  if (state_->device) SDL_CloseAudioDevice(state_->device);
  if (state_->audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundOutput::Open(std::string* error) {
  if (state_->device) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("no sound: ") + SDL_GetError();
    return false;
  }
  state_->audioStarted = true;
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // about 21 ms a buffer
  want.callback = &State::Callback;
  want.userdata = state_.get();
  state_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!state_->device) {
    if (error) *error = std::string("no sound: ") + SDL_GetError();
    return false;
  }
  state_->listener = AudioSource::Events().Add(
      [s = state_.get()](AudioSource& source, AudioSourceEvent event, const AudioClip* clip, float scale) {
        s->OnEvent(source, event, clip, scale);
      });
  SDL_PauseAudioDevice(state_->device, 0);
  return true;
}

void SoundOutput::Sync() {
  State& s = *state_;
  if (!s.device) return;
  // The game's switch over every sound, and a phone in the background hears nothing.
  const bool silent = AudioListener::pause || !Application::isFocused();
  if (silent != s.devicePaused) {
    SDL_PauseAudioDevice(s.device, silent ? 1 : 0);
    s.devicePaused = silent;
  }
  // A game paused by time scale 0 holds the sounds of its world where they are, to go on when it
  // runs again; the fail panel's clicks and the music still sound.
  s.gamePaused = Time::timeScale() == 0.0f;
  SDL_LockAudioDevice(s.device);
  std::erase_if(s.voices, [](const Voice& v) {
    const AudioSource* source = v.source.get();
    // A disabled or destroyed source is silent; a clip that has run its length is done.
    if (!source || !source->isActiveAndEnabled()) return true;
    return !v.loop && v.position >= v.length;
  });
  for (Voice& v : s.voices) {
    const AudioSource& source = *v.source.get();
    v.gain = s.GainOf(source, v.volumeScale);
    v.held = s.gamePaused && v.withGame;
    if (!v.oneShot) v.loop = source.loop;
  }
  SDL_UnlockAudioDevice(s.device);
}

int SoundOutput::voices() const {
  if (!state_->device) return 0;
  SDL_LockAudioDevice(state_->device);
  const int n = static_cast<int>(state_->voices.size());
  SDL_UnlockAudioDevice(state_->device);
  return n;
}

float SoundOutput::gainOf(const AudioSource& source) const {
  if (!state_->device) return 0.0f;
  SDL_LockAudioDevice(state_->device);
  float gain = 0.0f;
  for (const Voice& v : state_->voices)
    if (!v.oneShot && v.source.get() == &source) gain = v.gain;
  SDL_UnlockAudioDevice(state_->device);
  return gain;
}

double SoundOutput::playedSeconds(const AudioSource& source) const {
  if (!state_->device) return 0.0;
  SDL_LockAudioDevice(state_->device);
  size_t played = 0;
  for (const Voice& v : state_->voices)
    if (v.source.get() == &source) played = std::max(played, v.position);
  SDL_UnlockAudioDevice(state_->device);
  return static_cast<double>(played) / kSampleRate;
}

long long SoundOutput::mixedFrames() const { return state_->mixed; }

}  // namespace redoubt::sound
