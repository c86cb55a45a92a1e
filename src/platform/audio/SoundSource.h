#pragma once
// A sound on a scene object: a clip by resource path, played, paused and
// stopped, with volume, pitch, mute and loop. No sound comes out here: the
// scene's AudioSystem keeps each source's clock (a clip that does not loop
// ends after its length, faster or slower with the pitch) and lists what is
// playing, and the app's mixer plays that list. Sound runs on real time: it
// goes on while the game is paused at time scale 0.
//
// A clip that is missing or unreadable is reported once and the source stays
// silent; the code that asked for the sound goes on.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

class SoundSource : public Component {
 public:
  std::string clip;  // resource path of a .wav
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool play_on_awake = false;  // plays each time the source is enabled
  bool spatial = false;        // fades and pans with the distance to the listener
  float min_distance = 1.0f;   // spatial: full volume up to here
  float max_distance = 100.0f; // spatial: silent from here

  static void fields(FieldList<SoundSource>& f) {
    f.add("clip", &SoundSource::clip);
    f.add("volume", &SoundSource::volume);
    f.add("pitch", &SoundSource::pitch);
    f.add("loop", &SoundSource::loop);
    f.add("mute", &SoundSource::mute);
    f.add("play_on_awake", &SoundSource::play_on_awake);
    f.add("spatial", &SoundSource::spatial);
    f.add("min_distance", &SoundSource::min_distance);
    f.add("max_distance", &SoundSource::max_distance);
    f.op("play", &SoundSource::play);
    f.op("stop", &SoundSource::stop);
    f.op("pause", &SoundSource::pause);
    f.op("unpause", &SoundSource::unpause);
    f.op("play_one_shot", &SoundSource::play_one_shot_path);
  }

  // Starts the clip from its beginning (again, if it plays).
  void play();
  void stop();  // also ends one-shots
  void pause();
  void unpause();
  // Playing and not paused.
  bool is_playing() const { return playing_ && !paused_; }
  bool is_paused() const { return playing_ && paused_; }
  // Seconds into the clip.
  double time() const { return position_; }
  void set_time(double seconds);
  // Changes the clip; a playing source stops.
  void set_clip(const std::string& path);
  // The clip's length in seconds; 0 without a usable clip.
  double clip_length();

  // Another clip over whatever this source plays, once, at this source's
  // volume times `volume_scale` (clicks, pickups).
  void play_one_shot(const std::string& path, float volume_scale = 1.0f);
  void play_one_shot_path(const std::string& path) { play_one_shot(path); }

  // A sound that is playing now, as the mixer sees it. `id` is new for every
  // start, so the mixer can tell a restart from a sound that goes on.
  struct Playing {
    std::uint64_t id = 0;
    std::shared_ptr<const SoundClip> clip;
    double position = 0.0;
    float volume_scale = 1.0f;
    bool loop = false;
    bool paused = false;
  };
  std::vector<Playing> playing() const;

  // Moves the clocks on by real frame time (the audio system calls it).
  void advance(float real_dt);

  void on_enable() override;
  void on_disable() override;

 private:
  std::shared_ptr<const SoundClip> resolve(const std::string& path);

  std::shared_ptr<const SoundClip> loaded_;
  std::string loaded_path_;
  bool playing_ = false;
  bool paused_ = false;
  double position_ = 0.0;
  std::uint64_t id_ = 0;
  std::uint64_t started_frame_ = 0;
  struct OneShot {
    Playing sound;
    std::uint64_t started_frame = 0;
  };
  std::vector<OneShot> one_shots_;
  bool registered_ = false;
};

}  // namespace platform
