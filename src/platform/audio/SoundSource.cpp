#include "platform/audio/SoundSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace platform {

CURBSIDE_COMPONENT(SoundSource);

std::shared_ptr<const SoundClip> SoundSource::resolve(const std::string& path) {
  if (path.empty()) return nullptr;
  // Only the source's own clip is remembered here; other one-shots rely on the cache in SoundClip.
  // A null loaded_ does not count, so a failed load is tried again.
  if (path == loaded_path_ && loaded_) return loaded_;
  std::shared_ptr<const SoundClip> c;
  guarded(("SoundSource " + object().name()).c_str(), [&] { c = SoundClip::load(engine(), path); });
  if (path == clip) {
    loaded_ = c;
    loaded_path_ = path;
  }
  return c;
}

void SoundSource::play() {
  if (!is_active_and_enabled()) return;
  auto c = resolve(clip);
  if (!c) {
    playing_ = false;
    return;
  }
  playing_ = true;
  paused_ = false;
  position_ = 0.0;
  id_ = new_voice_id(engine());
  started_frame_ = engine().time().frame;
}

void SoundSource::stop() {
  playing_ = false;
  paused_ = false;
  position_ = 0.0;
  one_shots_.clear();
}

void SoundSource::pause() {
  if (playing_) paused_ = true;
}

void SoundSource::unpause() { paused_ = false; }

// May load the clip to learn its length; without one the position becomes 0. A position right at
// the end stops or wraps on the next advance.
void SoundSource::set_time(double seconds) {
  const double len = clip_length();
  position_ = std::clamp(seconds, 0.0, len);
}

void SoundSource::set_clip(const std::string& path) {
  if (path == clip) return;
  stop();
  clip = path;
  // playing() and advance() use loaded_ without comparing paths, so the old clip must not stay
  // behind.
  loaded_.reset();
  loaded_path_.clear();
}

double SoundSource::clip_length() {
  auto c = resolve(clip);
  return c ? c->length() : 0.0;
}

void SoundSource::play_one_shot(const std::string& path, float volume_scale) {
  if (!is_active_and_enabled()) return;
  auto c = resolve(path);
  if (!c) return;
  OneShot s;
  s.sound.id = new_voice_id(engine());
  s.sound.clip = std::move(c);
  s.sound.volume_scale = volume_scale;
  s.started_frame = engine().time().frame;
  one_shots_.push_back(std::move(s));
}

std::vector<SoundSource::Playing> SoundSource::playing() const {
  std::vector<Playing> out;
  if (playing_ && loaded_) out.push_back({id_, loaded_, position_, 1.0f, loop, paused_});
  for (const auto& s : one_shots_) out.push_back(s.sound);
  return out;
}

void SoundSource::advance(float real_dt) {
  // Pitch changes how fast the clip is used up: at pitch 2, 0.02 seconds move it on by 0.04. A
  // negative pitch holds it still.
  const double step = static_cast<double>(real_dt) * std::max(0.0f, pitch);
  const std::uint64_t frame = engine().time().frame;
  // A sound started during this frame has not played yet.
  if (playing_ && !paused_ && started_frame_ != frame) {
    const double len = loaded_ ? loaded_->length() : 0.0;
    position_ += step;
    if (len <= 0.0) stop();
    else if (position_ >= len) {
      // Keeps the overshoot, so a loop stays in time: 2.05 in a 2 second clip becomes 0.05.
      if (loop) position_ = std::fmod(position_, len);
      else stop();
    }
  }
  for (auto& s : one_shots_)
    if (s.started_frame != frame) s.sound.position += step;
  std::erase_if(one_shots_, [](const OneShot& s) { return s.sound.position >= s.sound.clip->length(); });
}

void SoundSource::on_enable() {
  if (!registered_ && object().scene()) {
    AudioSystem::of(*object().scene()).add(*this);
    registered_ = true;
  }
  // Applies each time the source is enabled, not just the first.
  if (play_on_awake) play();
}

void SoundSource::on_disable() { stop(); }

}  // namespace platform
