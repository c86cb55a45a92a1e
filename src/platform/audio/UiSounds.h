#pragma once
// The sounds of the user interface: the click of a control that takes a
// press, and the short sounds a game adds to an action (a purchase). They
// belong to the engine, not to a scene: a press that loads another scene is
// still heard, and they sound whether or not the scene's listener is on (a
// paused game may switch its listener off). Whether they sound at all is
// the game's to say, through `allowed` (its sound option), asked at each
// sound. The app's mixer plays voices() beside the scene's voices.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"

namespace platform {

class Engine;
struct SoundClip;

class UiSounds {
 public:
  explicit UiSounds(Engine& engine) : engine_(engine) {}
  static UiSounds& of(Engine& engine);

  std::string click;           // resource path of the click; empty: controls press silently
  float click_volume = 0.7f;
  std::function<bool()> allowed;  // unset: always

  // The click, when there is one and sounds are allowed.
  void play_click();
  // A clip once, at `volume` (0..1), when sounds are allowed. A clip that
  // is missing or unreadable is reported once, and nothing sounds.
  void play(const std::string& clip, float volume = 1.0f);

  // The sounds playing now, by the engine's real clock: never spatial,
  // never paused, at their own volume.
  std::vector<Voice> voices() const;

 private:
  struct Sound {
    std::uint64_t id = 0;
    std::shared_ptr<const SoundClip> clip;
    double started = 0.0;  // real seconds
    float volume = 1.0f;
  };
  bool finished(const Sound& s) const;

  Engine& engine_;
  std::vector<Sound> sounds_;
};

}  // namespace platform
