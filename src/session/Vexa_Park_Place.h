#pragma once
// A level's parking place: a box trigger volume with a mesh renderer and, as
// its first child, a marker arrow. Its state is the colour of its own
// material: yellow until anything enters, red while the car is not fully
// inside, green while all four check points of the car lie inside the
// footprint (with colour assist the three are yellow, orange and blue:
// Cue_Colours; the fields keep their names). Park_Place_Cues shows the same
// state by shape beside it. At a trigger stay step, green with the lever in P wins the
// level (the session manager's Park); the car's gear update does the same at
// frame rate. Every collider counts alike: a traffic car turns it red too.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Material;
class Collider;
}  // namespace platform

class Vexa_SceneManager;
class Vexa_CarControllerV3;

class Vexa_Park_Place : public platform::Component {
 public:
  // Milliseconds of the vibration the place gives as it turns green.
  static constexpr int Green_Haptic_Ms = 40;

  // Fields, in their declared order.
  platform::Ref<Vexa_SceneManager> SceneManager;
  std::shared_ptr<platform::Material> _material;  // own copy; its colour is the place colour
  platform::Ref<platform::SceneObject> Arrow;     // first child: the marker arrow
  platform::Color yellow{0.0f};
  platform::Color red{0.0f};
  platform::Color green{0.0f};
  bool is_Entered_Any = false;  // set at the first entry of any collider, never cleared
  platform::Ref<Vexa_CarControllerV3> Active_PLayer_Vehicle;  // whose check points are tested

  static void fields(platform::FieldList<Vexa_Park_Place>& f);

  // Whether a world position lies within the footprint: the x and z of the
  // world-space axis-aligned box enclosing the place's collider (the height
  // of the position is replaced by that of the box centre).
  bool Is_Inside(const platform::Vec3& Position) const;
  // Whether all four check points of Active_PLayer_Vehicle are inside. False
  // when no live vehicle is recorded.
  bool Check_all_Transforms() const;

  // The place colour as last assigned, and whether it is one of the three.
  platform::Color Place_Color() const;
  bool Is_Green() const;
  bool Is_Red() const;
  bool Is_Yellow() const;
  // The place's three colours from the usual or the assist palette, the
  // state kept (the settings panel's colour assist during a drive).
  void Set_Palette(bool assist);

  void on_create() override;
  void on_first_frame() override;
  void on_trigger_enter(platform::Collider& other) override;
  void on_trigger_stay(platform::Collider& other) override;
  void on_trigger_exit(platform::Collider& other) override;

 private:
  void Set_Place_Color(const platform::Color& c);
  // Active_PLayer_Vehicle, taken from the session manager while it is unset
  // or destroyed.
  void Record_Vehicle();
  void Show_Tutorial_Arrow(bool show) const;
  void Hide_Tutorial_Arrow() const;
  void Green_Actions();
};
