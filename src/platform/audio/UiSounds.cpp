#include "platform/audio/UiSounds.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Fault.h"

namespace platform {

UiSounds& UiSounds::of(Engine& engine) { return engine.service<UiSounds>(); }

void UiSounds::play_click() {
  if (!click.empty()) play(click, click_volume);
}

void UiSounds::play(const std::string& clip, float volume) {
  if (allowed && !allowed()) return;
  std::erase_if(sounds_, [this](const Sound& s) { return finished(s); });
  std::shared_ptr<const SoundClip> c;
  guarded_lazy([&] { return "UiSounds " + clip; }, [&] { c = SoundClip::load(engine_, clip); });
  if (!c) return;
  sounds_.push_back({new_voice_id(engine_), std::move(c), engine_.time().real_time, std::clamp(volume, 0.0f, 1.0f)});
}

bool UiSounds::finished(const Sound& s) const { return engine_.time().real_time - s.started >= s.clip->length(); }

std::vector<Voice> UiSounds::voices() const {
  std::vector<Voice> out;
  for (const Sound& s : sounds_) {
    if (finished(s)) continue;
    Voice v;
    v.id = s.id;
    v.clip = s.clip->path;
    v.file = s.clip->file;
    v.position = engine_.time().real_time - s.started;
    v.length = s.clip->length();
    v.gain = s.volume;
    out.push_back(std::move(v));
  }
  return out;
}

}  // namespace platform
