#pragma once
// The scene's sound: advances every source's clock at the end of each frame
// and lists what should be heard now, for the app's mixer. A voice's gain is
// 0 when its source is muted or there is no listener to hear it, so the
// mixer can keep the channel in step and bring it back when unmuted.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/SoundSource.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"

namespace platform {

class AudioListener;

struct Voice {
  std::uint64_t id = 0;          // new for every start of a sound
  std::string clip;              // resource path
  std::filesystem::path file;    // the .wav file
  double position = 0.0;         // seconds into the clip
  double length = 0.0;
  float gain = 0.0f;             // 0..1, after mute, listener and distance
  float pitch = 1.0f;
  float pan = 0.0f;              // -1 left .. 1 right (spatial sources)
  bool loop = false;
  bool paused = false;
  Ref<SoundSource> source;
  bool audible() const { return gain > 0.0f; }
};

class Engine;
// A new voice id of this engine: ids tell the mixer one sound from another.
std::uint64_t new_voice_id(Engine& engine);

class AudioSystem : public SceneSystem {
 public:
  using SceneSystem::SceneSystem;
  static AudioSystem& of(Scene& scene);

  void add(SoundSource& s);
  // The listener that hears, or nullptr (none, or switched off).
  AudioListener* listener() const;
  // Every sound playing now, in the order the sources were first enabled.
  std::vector<Voice> voices() const;

  void end_frame() override;

 private:
  std::vector<Ref<SoundSource>> sources_;
};

}  // namespace platform
