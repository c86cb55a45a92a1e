#include "controls/Keyboard_Shortcuts.h"

#include <algorithm>
#include <cmath>

#include "controls/Vexa_Gear.h"
#include "controls/Vexa_UIDashboardDisplay.h"
#include "session/Vexa_SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicle/DrivingButtons.h"
#include "platform/vehicle/VehicleSettings.h"

namespace {

// Pointer ids of the keys' fingers: below every id a device or script uses.
constexpr int Key_Finger_Base = -1000;
// Clear of the held keys' ids, which run from -1000 for W down to -1008 for Space.
constexpr int Wheel_Finger = Key_Finger_Base - 100;

// The keys turn the wheel from the middle to full lock in a quarter second,
// as fast as the arrow buttons reach full steering.
constexpr float Wheel_Lock_Per_Second = 4.0f;

}  // namespace

Keyboard_Shortcuts::Keyboard_Shortcuts(platform::Scene& scene)
    : SceneSystem(scene), ui_(&scene.system<platform::UiEventSystem>()) {
  Reload_Bindings();
}

void Keyboard_Shortcuts::Reload_Bindings() {
  Release_All();
  // The registry's keys come back, to be claimed again against the new keys.
  if (platform::VehicleRegistry* claimed = registry_.get()) {
    if (claimed->record_key.empty()) claimed->record_key = record_key_;
    if (claimed->replay_key.empty()) claimed->replay_key = replay_key_;
  }
  registry_.reset();
  bindings_ = Key_Bindings::Load(scene().engine());
  const std::pair<Key_Bindings::Action, Held> held[] = {{Key_Bindings::Action::Gas, Held::Gas},
                                                        {Key_Bindings::Action::Brake, Held::Brake},
                                                        {Key_Bindings::Action::Left, Held::Left},
                                                        {Key_Bindings::Action::Right, Held::Right},
                                                        {Key_Bindings::Action::Handbrake, Held::Handbrake}};
  held_keys_.clear();
  for (const auto& [action, control] : held)
    for (const std::string& key : bindings_.Keys_Of(action)) held_keys_.push_back({key, control});
  held_.assign(held_keys_.size(), {});
}

void Keyboard_Shortcuts::Set_Listening(bool on) {
  if (on) Release_All();
  listening_ = on;
}

// Every key's finger lifts, and the wheel's.
void Keyboard_Shortcuts::Release_All() {
  for (std::size_t i = 0; i < held_.size(); ++i) {
    platform::DrivingButton* b = held_[i].get();
    if (!b) continue;
    platform::PointerEvent e;
    e.pointer_id = Key_Finger_Base - static_cast<int>(i);
    e.position = e.press_position = platform::UiRect::of(b->object()).screen_center();
    b->on_pointer_up(e);
    held_[i].reset();
  }
  if (platform::SteeringWheelControl* w = wheel_.get()) {
    platform::PointerEvent e;
    e.pointer_id = Wheel_Finger;
    e.position = e.press_position = platform::UiRect::of(w->object()).screen_center();
    w->on_pointer_up(e);
  }
  wheel_.reset();
}

bool Keyboard_Shortcuts::mobile() const {
  return platform::VehicleSettings::of(scene().engine()).controller_type == platform::ControllerType::mobile;
}

platform::DrivingButtons* Keyboard_Shortcuts::panel() { return panel_.get(scene()); }

platform::DrivingButton* Keyboard_Shortcuts::Held_Control(platform::DrivingButtons& p, Held control) const {
  switch (control) {
    case Held::Gas: return p.gas.get();
    case Held::Brake: return p.brake.get();
    case Held::Left: return p.left.get();
    case Held::Right: return p.right.get();
    case Held::Handbrake: return p.handbrake.get();
  }
  return nullptr;
}

// The hit test sees what a finger would: a control under a panel or a
// banner is out of reach.
bool Keyboard_Shortcuts::reachable(platform::SceneObject& obj) {
  if (!obj.active_in_hierarchy()) return false;
  // The hit test needs current rectangles, so layout runs first.
  ui_->layout();
  platform::SceneObject* hit = ui_->hit_test(platform::UiRect::of(obj).screen_center());
  // A hit on a child, such as a label on the button, counts as the control itself.
  return hit && (hit == &obj || hit->is_descendant_of(obj));
}

void Keyboard_Shortcuts::apply_input() {
  const platform::Input& input = scene().engine().input();
  Claim_Registry_Keys();
  if (listening_) return;
  Apply_Held_Keys(input);
  Apply_Wheel(input);
  Apply_Presses(input);
}

void Keyboard_Shortcuts::Apply_Held_Keys(const platform::Input& input) {
  platform::DrivingButtons* p = mobile() ? panel() : nullptr;
  const bool wheel_mode =
      platform::VehicleSettings::of(scene().engine()).mobile_input_mode == platform::MobileInputMode::steering_wheel;
  for (std::size_t i = 0; i < held_keys_.size(); ++i) {
    const Held_Key& k = held_keys_[i];
    platform::PointerEvent e;
    e.pointer_id = Key_Finger_Base - static_cast<int>(i);
    // Released, or no longer the mobile type's: the finger lifts.
    if (platform::DrivingButton* b = held_[i].get(); b && (!input.key(k.key) || !p)) {
      e.position = e.press_position = platform::UiRect::of(b->object()).screen_center();
      b->on_pointer_up(e);
      held_[i].reset();
    }
    if (!p || !input.key_pressed(k.key)) continue;
    const bool steering = k.control == Held::Left || k.control == Held::Right;
    if (steering && wheel_mode && p->steering_wheel) continue;  // the wheel takes these keys
    platform::DrivingButton* b = Held_Control(*p, k.control);
    if (!b || !b->is_active_and_enabled() || !reachable(b->object())) continue;
    e.position = e.press_position = platform::UiRect::of(b->object()).screen_center();
    b->on_pointer_down(e);
    held_[i] = b;
  }
}

// In wheel mode the steering keys hold one finger on the wheel and turn it
// towards full lock on their side, as a finger dragging round it would.
void Keyboard_Shortcuts::Apply_Wheel(const platform::Input& input) {
  platform::DrivingButtons* p = mobile() ? panel() : nullptr;
  const bool wheel_mode =
      platform::VehicleSettings::of(scene().engine()).mobile_input_mode == platform::MobileInputMode::steering_wheel;
  platform::SteeringWheelControl* wheel = p && wheel_mode ? p->steering_wheel.get() : nullptr;
  float side = 0.0f;
  bool pressed = false;
  for (const Held_Key& k : held_keys_) {
    if (k.control != Held::Left && k.control != Held::Right) continue;
    if (input.key(k.key)) side += k.control == Held::Right ? 1.0f : -1.0f;
    pressed = pressed || input.key_pressed(k.key);
  }
  side = std::clamp(side, -1.0f, 1.0f);
  const bool any_held = std::any_of(held_keys_.begin(), held_keys_.end(), [&](const Held_Key& k) {
    return (k.control == Held::Left || k.control == Held::Right) && input.key(k.key);
  });

  platform::PointerEvent e;
  e.pointer_id = Wheel_Finger;
  auto finger_at = [&](platform::SteeringWheelControl& w) {
    const platform::Vec2 centre = platform::UiRect::of(w.object()).screen_center();
    const float radius = std::max(10.0f, platform::UiRect::of(w.object()).screen_rect().size().y * 0.4f);
    const float a = glm::radians(wheel_finger_angle_);
    return centre + radius * platform::Vec2(std::cos(a), std::sin(a));
  };

  platform::SteeringWheelControl* held = wheel_.get();
  if (held && (!any_held || held != wheel || !held->is_active_and_enabled())) {
    e.position = finger_at(*held);
    held->on_pointer_up(e);
    wheel_.reset();
    held = nullptr;
  }
  if (!held && wheel && pressed && wheel->is_active_and_enabled() && !wheel->is_held() && reachable(wheel->object())) {
    wheel_finger_angle_ = 90.0f;
    e.position = e.press_position = finger_at(*wheel);
    wheel->on_pointer_down(e);
    if (wheel->is_held()) wheel_ = wheel;
    held = wheel_.get();
  }
  if (!held) return;
  const float target = side * held->max_angle;
  const float step = held->max_angle * Wheel_Lock_Per_Second * scene().engine().time().real_dt;
  const float turn = std::clamp(target - held->angle, -step, step);
  if (turn == 0.0f) return;
  // The wheel's angle grows clockwise, screen angles anticlockwise.
  wheel_finger_angle_ -= turn;
  e.position = finger_at(*held);
  held->on_drag(e);
}

void Keyboard_Shortcuts::Apply_Presses(const platform::Input& input) {
  for (const Key_Bindings::Lever_Key& k : Key_Bindings::Lever_Keys)
    if (input.key_pressed(k.key) && (!k.mobile_only || mobile())) Move_Lever(k.gear);
  using Action = Key_Bindings::Action;
  auto pressed = [&](Action a) {
    const std::string& key = bindings_.Key(a);
    return !key.empty() && input.key_pressed(key);
  };
  auto* lever = lever_.get(scene());
  if (lever && (pressed(Action::Gear_Up) || pressed(Action::Gear_Down))) {
    // Up the track is towards D, the gear type 0.
    const int step = pressed(Action::Gear_Up) ? -1 : 1;
    Move_Lever(lever->Current_Gear + step);
  }
  const bool camera = mobile() && pressed(Action::Camera);
  bool pause = pressed(Action::Pause);
  const bool overlay = input.key_pressed(Key_Bindings::Overlay_Key);
  auto* hud = hud_.get(scene());
  // A player back from another app or tab finds the drive paused, as if
  // they had pressed pause on leaving; a drive already paused stays so.
  if (hud && input.resumed() && !pause) {
    const Vexa_SceneManager* manager = hud->SceneManager.get();
    pause = manager && !manager->is_Paused;
  }
  if (!hud || (!camera && !pause && !overlay)) return;
  if (camera) Press_Button(hud->Change_Camera.get());
  if (pause) Press_Button(hud->Pause_Button.get());
  if (overlay) hud->Toggle_Keys_Overlay();
}

void Keyboard_Shortcuts::Move_Lever(int gear) {
  auto* lever = lever_.get(scene());
  if (!lever || !lever->is_active_and_enabled() || !reachable(lever->object())) return;
  if (gear < 0 || gear >= static_cast<int>(lever->gear_type_y_positions.size())) return;
  lever->Change_Gear_By_Click(lever->gear_type_y_positions[static_cast<std::size_t>(gear)]);
}

// A key press is a whole click: the button's bindings and handlers run at once.
void Keyboard_Shortcuts::Press_Button(platform::Button* b) {
  if (b && b->is_interactable() && reachable(b->object())) b->press();
}

bool Keyboard_Shortcuts::Is_Own_Key(const std::string& key) const {
  if (key.empty()) return false;
  if (bindings_.Action_Of(key)) return true;
  return std::any_of(Key_Bindings::Lever_Keys.begin(), Key_Bindings::Lever_Keys.end(),
                     [&](const Key_Bindings::Lever_Key& k) { return key == k.key; });
}

void Keyboard_Shortcuts::Claim_Registry_Keys() {
  platform::VehicleRegistry* claimed = registry_.get();
  if (claimed && !mobile()) {
    if (claimed->record_key.empty()) claimed->record_key = record_key_;
    if (claimed->replay_key.empty()) claimed->replay_key = replay_key_;
    registry_.reset();
    return;
  }
  if (claimed || !mobile()) return;
  auto* registry = scene_registry_.get(scene());
  if (!registry) return;
  record_key_ = registry->record_key;
  replay_key_ = registry->replay_key;
  if (Is_Own_Key(record_key_)) registry->record_key.clear();
  if (Is_Own_Key(replay_key_)) registry->replay_key.clear();
  registry_ = registry;
}
