#pragma once
// Plays the scene's sounds through SDL2_mixer. With no sound device the game
// runs silent: that is logged once and is not an error.
#include <string>

namespace platform {
class Resources;
class Scene;
}  // namespace platform

namespace curbside::app {

class AudioOutput {
 public:
  explicit AudioOutput(platform::Resources& resources);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool has_device() const { return open_; }
  // After every frame: starts, stops and adjusts channels to match what the
  // scene wants audible.
  void update(platform::Scene& scene);
  void set_paused(bool paused);
  void scene_changed();

 private:
  platform::Resources* resources_;
  bool open_ = false;
};

}  // namespace curbside::app
