#include "app/AudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifndef __EMSCRIPTEN__
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "platform/audio/AudioSystem.h"
#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace curbside::app {

namespace {

// Runs on the audio thread: replaces the channel's samples with the clip
// read at `pitch` times its speed (linear interpolation).
void resample(int, void* stream, int length, void* data) {
  auto* r = static_cast<AudioOutput::Resampler*>(data);
  auto* out = static_cast<std::int16_t*>(stream);
  const int frames = length / 4;
  const double step = std::clamp(static_cast<double>(r->pitch.load(std::memory_order_relaxed)), 0.05, 8.0);
  for (int i = 0; i < frames; ++i) {
    if (r->position >= r->frames) {
      if (!r->loop || r->frames == 0) {
        out[i * 2] = out[i * 2 + 1] = 0;
        continue;
      }
      r->position = std::fmod(r->position, static_cast<double>(r->frames));
    }
    const auto a = static_cast<std::uint32_t>(r->position);
    const std::uint32_t b = a + 1 < r->frames ? a + 1 : (r->loop ? 0 : a);
    const float t = static_cast<float>(r->position - a);
    for (int c = 0; c < 2; ++c) {
      const float s = static_cast<float>(r->samples[a * 2 + static_cast<std::uint32_t>(c)]) * (1.0f - t) +
                      static_cast<float>(r->samples[b * 2 + static_cast<std::uint32_t>(c)]) * t;
      out[i * 2 + c] = static_cast<std::int16_t>(std::clamp(s, -32768.0f, 32767.0f));
    }
    r->position += step;
  }
}

#ifndef __EMSCRIPTEN__
// ALSA prints a screen of its own lines when it finds no card, and more
// when a device misbehaves; the game says what matters in one line.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}
#endif

void no_device(const char* why) {
  platform::log_info("no sound device: playing without sound");
  platform::log_debug(std::string("sound: ") + why);
}

}  // namespace

AudioOutput::AudioOutput(platform::Resources& resources) : resources_(&resources) {
#ifndef __EMSCRIPTEN__
  // SDL opens the same libasound, so the handler holds for what it does.
  snd_lib_error_set_handler(quiet_alsa);
#endif
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    no_device(SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    no_device(Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  can_pitch_ = format == AUDIO_S16SYS && channels == 2;
  Mix_AllocateChannels(channel_count);
  open_ = true;
}

AudioOutput::~AudioOutput() {
  if (!open_) return;
  // Channels stop before the clips are freed, since the audio thread reads from those clips.
  Mix_HaltChannel(-1);
  for (auto& [file, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioOutput::chunk(const std::string& file) {
  auto it = chunks_.find(file);
  if (it != chunks_.end()) return it->second;
  platform::FileReadError error;
  const std::optional<std::string> bytes = platform::read_file(file, platform::FileKind::sound, error);
  Mix_Chunk* c = nullptr;
  if (!bytes) {
    platform::log_warn("sound " + file + " cannot be played: " + error.message);
  } else {
    // The mixer reads the clip from memory (the read above is the bounded one).
    c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (!c) platform::log_warn("sound " + file + " cannot be played: " + Mix_GetError());
  }
  // The mixer keeps the buffer it converted the clip in, several times the
  // clip's size: the clip moves to one of its own size.
  if (c && c->allocated && c->alen > 0) {
    if (auto* tight = static_cast<Uint8*>(SDL_malloc(c->alen))) {
      std::memcpy(tight, c->abuf, c->alen);
      SDL_free(c->abuf);
      c->abuf = tight;
    }
  }
  return chunks_[file] = c;
}

void AudioOutput::start(const platform::Voice& v, bool ui) {
  Mix_Chunk* c = chunk(v.file.string());
  if (!c) {
    playing_[v.id] = Playing{-1, 1.0f, ui};  // reported once; the voice stays silent
    return;
  }
  // Pitched and looping voices play through the resampler, which needs the
  // channel to run until the voice ends; the channel itself then loops.
  const bool resampled = can_pitch_ && (v.loop || std::abs(v.pitch - 1.0f) > 1e-3f);
  const int channel = Mix_PlayChannel(-1, c, resampled || v.loop ? -1 : 0);
  if (channel < 0 || channel >= channel_count) {
    if (channel >= 0) Mix_HaltChannel(channel);
    if (!warned_full_) platform::log_warn("too many sounds at once; some are left out");
    warned_full_ = true;
    playing_[v.id] = Playing{-1, 1.0f, ui};
    return;
  }
  Mix_UnregisterAllEffects(channel);
  const double rate = 44100.0;
  if (resampled) {
    Resampler& r = resamplers_[static_cast<std::size_t>(channel)];
    r.samples = reinterpret_cast<const std::int16_t*>(c->abuf);
    r.frames = c->alen / 4;
    r.position = std::min(v.position * rate, static_cast<double>(r.frames));
    r.loop = v.loop;
    r.pitch.store(v.pitch);
    Mix_RegisterEffect(channel, resample, nullptr, &r);
  }
  // A channel that ended since this frame's check may be the one given out.
  for (auto& [id, other] : playing_)
    if (other.channel == channel) other.channel = -1;
  Playing p;
  p.channel = channel;
  p.pitch = v.pitch;
  p.ui = ui;
  apply(v, p);
  playing_[v.id] = p;
}

void AudioOutput::apply(const platform::Voice& v, Playing& p) {
  Mix_Volume(p.channel, static_cast<int>(std::lround(std::clamp(v.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  const float pan = std::clamp(v.pan, -1.0f, 1.0f);
  // Panning lowers the far side and leaves the near one full: pan 0.5 gives left 128 and right
  // 255, the centre gives 255 for both.
  const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
  const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
  Mix_SetPanning(p.channel, left, right);
  if (v.pitch != p.pitch) {
    resamplers_[static_cast<std::size_t>(p.channel)].pitch.store(v.pitch);
    p.pitch = v.pitch;
  }
  const bool paused = Mix_Paused(p.channel) != 0;
  if (v.paused && !paused) Mix_Pause(p.channel);
  if (!v.paused && paused) Mix_Resume(p.channel);
}

void AudioOutput::update(platform::Scene* scene, const std::vector<platform::Voice>& ui_voices) {
  if (!open_) return;
  // Channels whose clip ran out on the mixer's clock are done; their voices
  // are not started again while the scene still lists them.
  for (auto& [id, p] : playing_)
    if (p.channel >= 0 && !Mix_Playing(p.channel)) p.channel = -1;
  std::set<std::uint64_t> live;
  auto follow = [&](const std::vector<platform::Voice>& voices, bool ui) {
    for (const auto& v : voices) {
      live.insert(v.id);
      auto it = playing_.find(v.id);
      if (it == playing_.end()) start(v, ui);
      else if (it->second.channel >= 0) apply(v, it->second);
    }
  };
  if (auto* system = scene ? scene->find_system<platform::AudioSystem>() : nullptr) follow(system->voices(), false);
  follow(ui_voices, true);
  for (auto it = playing_.begin(); it != playing_.end();) {
    if (!live.count(it->first)) {
      if (it->second.channel >= 0) Mix_HaltChannel(it->second.channel);
      it = playing_.erase(it);
    } else {
      ++it;
    }
  }
}

void AudioOutput::set_paused(bool paused) {
  if (!open_) return;
  if (paused) {
    Mix_Pause(-1);
  } else {
    // Each voice's own pause is put back by the next update.
    Mix_Resume(-1);
  }
}

void AudioOutput::scene_changed() {
  if (!open_) return;
  for (auto it = playing_.begin(); it != playing_.end();) {
    if (it->second.ui) {
      ++it;
      continue;
    }
    if (it->second.channel >= 0) Mix_HaltChannel(it->second.channel);
    it = playing_.erase(it);
  }
}

}  // namespace curbside::app
