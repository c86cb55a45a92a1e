#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace platform {

namespace {
struct VoiceIds {
  std::uint64_t last = 0;
};
}  // namespace

std::uint64_t new_voice_id(Engine& engine) { return ++engine.service<VoiceIds>().last; }

AudioSystem& AudioSystem::of(Scene& scene) { return scene.system<AudioSystem>(); }

void AudioSystem::add(SoundSource& s) { sources_.emplace_back(&s); }

AudioListener* AudioSystem::listener() const {
  for (AudioListener* l : scene().find_components<AudioListener>())
    if (l->enabled()) return l;
  return nullptr;
}

std::vector<Voice> AudioSystem::voices() const {
  std::vector<Voice> out;
  const AudioListener* ear = listener();
  for (const auto& r : sources_) {
    SoundSource* s = r.get();
    if (!s) continue;
    for (const auto& p : s->playing()) {
      Voice v;
      v.id = p.id;
      v.clip = p.clip->path;
      v.file = p.clip->file;
      v.position = p.position;
      v.length = p.clip->length();
      v.pitch = s->pitch;
      v.loop = p.loop;
      v.paused = p.paused;
      v.source.reset(s);
      // The source's own share is limited to 1 before the listener's volume applies: volume 0.8 at
      // scale 2 counts as 1, not 1.6.
      float gain = s->mute || !ear ? 0.0f : std::clamp(s->volume * p.volume_scale, 0.0f, 1.0f) * ear->volume;
      if (ear && s->spatial) {
        const Vec3 to_source = s->transform().position() - ear->transform().position();
        const float d = glm::length(to_source);
        // The limits keep lo above 0 and hi above lo, so the divisions below never meet a zero.
        // With lo 1, hi 10 and d 2, fall is (0.5 - 0.1) / 0.9, about 0.44.
        const float lo = std::max(0.01f, s->min_distance);
        const float hi = std::max(lo + 0.01f, s->max_distance);
        // Inverse-distance fall-off, brought down to silence at max_distance.
        const float fall = d <= lo ? 1.0f : d >= hi ? 0.0f : (lo / d - lo / hi) / (1.0f - lo / hi);
        gain *= fall;
        // A source at the listener's own position has no direction, so its pan stays in the
        // middle.
        if (d > 1e-4f) v.pan = std::clamp(glm::dot(to_source / d, ear->transform().right()), -1.0f, 1.0f);
      }
      v.gain = std::clamp(gain, 0.0f, 1.0f);
      out.push_back(std::move(v));
    }
  }
  return out;
}

void AudioSystem::end_frame() {
  std::erase_if(sources_, [](const Ref<SoundSource>& r) { return !r.valid(); });
  const float real_dt = scene().engine().time().real_dt;
  for (const auto& r : sources_)
    if (SoundSource* s = r.get()) s->advance(real_dt);
}

}  // namespace platform
