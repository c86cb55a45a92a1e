#pragma once
// The ghost of the level's best drive. It sits on the session manager's
// object in the driving scene and does two things each drive:
//
// - it records the player car's pose ten times a second (every sixth
//   physics step); when the session manager's Park scores this drive as the
//   level's best time, Keep_Best writes the recording as the level's ghost
//   file beside the save (persistence/Ghost_File.h);
// - on its first frame, unless the player switched ghosts off (save key
//   Ghost_On 0; absent is on), it reads this level's ghost file and drives a
//   translucent copy of the car that set it along the recorded poses, by
//   the drive's own clock: no collider, no sound, no lights, casting no
//   shadow. A missing file shows nothing; a bad one is ignored with one
//   warning. The trace gets "ghost" {difficulty, level, seconds}. Switching
//   ghosts off in the settings panel hides it at once.
//
// Nothing is recorded or shown in the tutorial or a SHOW ME demo, and nothing is kept on disk
// for a save that lives in memory (tests).
#include <optional>
#include <string>

#include "persistence/Ghost_File.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

struct Drive_Result;
class Vexa_SceneManager;
class Vexa_Spawner;

class Ghost_Car : public platform::Component {
 public:
  static constexpr int Steps_Per_Pose = 6;  // physics steps of 1/60 s between poses
  // The ghost's look: every part takes this colour and see-through alpha.
  platform::Color Ghost_Color{0.45f, 0.8f, 1.0f, 0.35f};

  static void fields(platform::FieldList<Ghost_Car>& f) { f.add("Ghost_Color", &Ghost_Car::Ghost_Color); }

  void on_first_frame() override;
  void on_physics_step() override;
  void on_frame() override;

  // Called by the session manager with a won drive's result: writes this
  // drive's poses as the level's ghost when the drive set its best time.
  void Keep_Best(const Drive_Result& result);

  // The ghost being shown, if any (tests look at it).
  const std::optional<Ghost_File>& Shown() const { return shown_; }
  platform::SceneObject* Ghost_Object() const { return ghost_.get(); }

 private:
  std::filesystem::path File() const;
  void Show_Ghost();
  void Build_Model(int car_index);
  bool Ghosts_On() const;

  platform::Ref<Vexa_SceneManager> manager_;
  platform::Ref<Vexa_Spawner> spawner_;  // the car index of the car recorded
  Ghost_File recording_;
  std::uint64_t steps_ = 0;
  bool recording_on_ = false;
  std::optional<Ghost_File> shown_;
  platform::Ref<platform::SceneObject> ghost_;
};
