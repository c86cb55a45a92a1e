#pragma once
// The tutorial's coach: short prompts on the driving HUD that teach the
// first drive one step at a time, each shown until the player has done it,
// in the order the tutorial level needs: shift to D, hold the gas, follow
// the sign, turn at each corner of the way, turn into the box, brake inside
// it, shift to P. Under the prompt, hints speak up while the player drives
// too fast, drifts off the way ("steer a little left") or heads the wrong
// way. The skip button and the arrow at the lever stay as they are.
//
// The way comes from the level itself: the corners of the route of turn
// points, then along the aisle to the parking place and the turn into it.
// A turn is prompted where turning the wheel fully now lands the car on the
// next line, as a driving instructor says "now"; it is done once the car
// faces along that line.
//
// Every prompt and hint writes a trace line when it shows and when it goes
// (tutorial_prompt and tutorial_hint: id, shown, text), so a script can
// follow the tutorial as a newcomer would. The component sits on the HUD's
// "Tutorial_Prompt" panel and hides the panel outside the tutorial.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
class Text;
}  // namespace platform

class Vexa_SceneManager;
class Vexa_CarControllerV3;

class Tutorial_Coach : public platform::Component {
 public:
  // Hints and their thresholds.
  static constexpr float Too_Fast_Kmh = 16.0f;    // the hint shows above this
  static constexpr float Slow_Enough_Kmh = 10.0f;  // and goes below this
  static constexpr float Moving_Kmh = 4.0f;        // "hold the gas" is done
  static constexpr float Stopped_Kmh = 0.5f;
  static constexpr float Steer_Hint_Degrees = 9.0f;  // off the line by this much
  static constexpr float On_Line_Degrees = 4.0f;     // nearly back on it: the wheel still turns a moment
  static constexpr float Wrong_Way_Metres = 4.0f;    // further from the goal than its nearest
  static constexpr float Turn_Done_Degrees = 10.0f;  // facing along the new line

  platform::Ref<platform::Text> Prompt_Text;
  platform::Ref<platform::Text> Hint_Text;
  platform::Ref<platform::SceneObject> Hint_Panel;  // shown while there is a hint

  static void fields(platform::FieldList<Tutorial_Coach>& f);

  // A corner of the way: where two lines meet, the way in and the way out.
  struct Corner {
    platform::Vec2 at{0.0f};
    platform::Vec2 in{0.0f, 1.0f};
    platform::Vec2 out{0.0f, 1.0f};
  };
  // The corners from a car at `start` along the route's turn points to a
  // bay centred at `place`, whose axis is `place_axis` (either way): the
  // route's corners, the corner where the aisle meets the bay's axis, and
  // the last way out leads into the bay. A point that barely bends the way
  // is no corner; route points on the place itself are left out.
  static std::vector<Corner> Way(platform::Vec2 start, const std::vector<platform::Vec2>& route,
                                 platform::Vec2 place, platform::Vec2 place_axis);

  // What the coach is waiting for, in order.
  enum class Step { shift_to_d, hold_gas, follow, turn, drive_in, brake, back_up, shift_to_p };
  Step step() const { return step_; }

  void on_first_frame() override;
  void on_frame() override;

 private:
  enum Hint { too_fast, wrong_way, steer_left, steer_right, hint_count };

  bool Plan();
  void Coach();
  void Hints(float kmh);
  void Enter(Step s);
  void Set_Hint(Hint h, bool on);
  void Show_Hints();
  std::string Prompt_Id() const;
  std::string Prompt_Words() const;
  bool Wheel_Layout() const;
  bool Turn_Right() const;
  bool Turn_Due() const;
  bool Turned_Early() const;
  // The line the car should be on now: through `at`, along `dir`.
  void Current_Line(platform::Vec2& at, platform::Vec2& dir) const;
  // Where the car is heading in this step, to tell a wrong way by.
  platform::Vec2 Goal() const;
  // Metres the car centre still has to go to the place's centre along the
  // way it moves (negative: past it).
  float To_Place_Centre(bool reverse) const;
  float Stopping_Distance(float kmh) const;
  float Turn_Radius() const;
  platform::Vec2 Facing() const;
  platform::Vec2 Rear_Axle() const;

  platform::Ref<Vexa_SceneManager> manager_;
  platform::Ref<Vexa_CarControllerV3> car_;
  std::vector<Corner> way_;
  platform::Vec2 place_{0.0f};
  platform::Vec2 into_place_{0.0f, 1.0f};
  bool planned_ = false;
  std::size_t corner_ = 0;
  Step step_ = Step::shift_to_d;
  bool prompt_shown_ = false;
  std::string shown_prompt_;
  bool hints_[hint_count] = {};
  float nearest_goal_ = 0.0f;
};
