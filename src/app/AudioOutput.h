#pragma once
// Plays the scene's sounds through SDL2_mixer: after every frame it reads
// the audio system's list of voices, and the engine's UI sounds, and keeps
// one mixer channel per voice in step with them (start, stop, loop, pause, volume after mute, listener and
// distance, pan). Pitch is played by resampling the clip on its channel, so
// an engine sound rises and falls with the revs. A voice that starts muted
// still plays, silently, so it is in step when it is unmuted. With no sound
// device the game runs silent: that is logged once ("no sound device:
// playing without sound") and is not an error; ALSA's own messages are
// silenced. Clips are read as files of their kind (platform::read_file); a
// clip that cannot be played is logged once and stays silent.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace platform {
class Resources;
class Scene;
struct Voice;
}  // namespace platform

namespace curbside::app {

class AudioOutput {
 public:
  static constexpr int channel_count = 32;

  explicit AudioOutput(platform::Resources& resources);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool has_device() const { return open_; }
  // After every frame: starts, stops and adjusts channels to match the
  // voices of the scene (when there is one) and of the UI.
  void update(platform::Scene* scene, const std::vector<platform::Voice>& ui_voices);
  // The window lost or regained focus: everything holds, then goes on.
  void set_paused(bool paused);
  // A new scene: nothing of the old one goes on sounding but the UI's
  // sounds (the click of the button that opened the new scene).
  void scene_changed();

  // What one channel's resampler reads (the audio thread runs it).
  struct Resampler {
    const std::int16_t* samples = nullptr;  // interleaved stereo
    std::uint32_t frames = 0;
    double position = 0.0;  // in source frames
    bool loop = false;
    std::atomic<float> pitch{1.0f};
  };

 private:
  struct Playing {
    int channel = -1;
    float pitch = 1.0f;
    bool ui = false;
  };
  Mix_Chunk* chunk(const std::string& file);
  void start(const platform::Voice& v, bool ui);
  void apply(const platform::Voice& v, Playing& p);

  platform::Resources* resources_;
  bool open_ = false;
  bool can_pitch_ = false;  // the device takes 16-bit stereo, which the resampler writes
  bool warned_full_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::uint64_t, Playing> playing_;  // by voice id
  std::array<Resampler, channel_count> resamplers_{};
};

}  // namespace curbside::app
