#include "session/Vexa_Park_Place.h"

#include <array>

#include "controls/Cue_Colours.h"
#include "controls/Vexa_CarControllerV3.h"
#include "controls/Vexa_UIDashboardDisplay.h"
#include "persistence/Player_Options.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/NamedColors.h"
#include "session/Vexa_SceneManager.h"

CURBSIDE_COMPONENT(Vexa_Park_Place);

void Vexa_Park_Place::fields(platform::FieldList<Vexa_Park_Place>& f) {
  f.add("SceneManager", &Vexa_Park_Place::SceneManager);
  f.add("Arrow", &Vexa_Park_Place::Arrow);
  f.add("yellow", &Vexa_Park_Place::yellow);
  f.add("red", &Vexa_Park_Place::red);
  f.add("green", &Vexa_Park_Place::green);
  f.add("is_Entered_Any", &Vexa_Park_Place::is_Entered_Any);
  f.add("Active_PLayer_Vehicle", &Vexa_Park_Place::Active_PLayer_Vehicle);
}

void Vexa_Park_Place::on_create() {
  SceneManager.reset(scene().find_component<Vexa_SceneManager>(true));
  _material = platform::require(get_component<platform::MeshDrawer>(), "MeshDrawer on the parking place " +
                                                                          object().path())
                  .material(0);
  Arrow.reset(&object().child(0));
}

void Vexa_Park_Place::on_first_frame() {
  const Cue_Colours& palette = Cue_Colours::Of(Player_Options::Colour_Assist(engine()));
  yellow = palette.place_empty;
  red = palette.place_entered;
  green = palette.place_inside;
  Set_Place_Color(yellow);
}

void Vexa_Park_Place::Set_Palette(bool assist) {
  const Cue_Colours& palette = Cue_Colours::Of(assist);
  const platform::Color now = Is_Green() ? palette.place_inside : Is_Red() ? palette.place_entered : palette.place_empty;
  yellow = palette.place_empty;
  red = palette.place_entered;
  green = palette.place_inside;
  // The same state in the new colours (set directly: it did not just turn green).
  if (_material) _material->set_color(now);
}

// For a box whose centre is at height 0.5, a check point at (3, 7, 12) is tested as (3, 0.5, 12).
bool Vexa_Park_Place::Is_Inside(const platform::Vec3& Position) const {
  const platform::Bounds box =
      platform::require(get_component<platform::Collider>(), "Collider on the parking place " + object().path())
          .bounds();
  // Only x and z count: a car on a ramp above the place is still inside.
  return box.contains(platform::Vec3(Position.x, box.center().y, Position.z));
}

bool Vexa_Park_Place::Check_all_Transforms() const {
  const Vexa_CarControllerV3* car = Active_PLayer_Vehicle.get();
  if (!car) return false;
  const std::array<platform::Vec3, 4> corners = {
      car->FL_Park_Check->transform().position(), car->FR_Park_Check->transform().position(),
      car->RL_Park_Check->transform().position(), car->RR_Park_Check->transform().position()};
  // One corner outside settles it, so a car halfway in counts as outside.
  for (const auto& p : corners)
    if (!Is_Inside(p)) return false;
  return true;
}

platform::Color Vexa_Park_Place::Place_Color() const { return _material ? _material->color : platform::Color(0.0f); }
bool Vexa_Park_Place::Is_Green() const { return platform::colors::same(Place_Color(), green); }
bool Vexa_Park_Place::Is_Red() const { return platform::colors::same(Place_Color(), red); }
bool Vexa_Park_Place::Is_Yellow() const { return platform::colors::same(Place_Color(), yellow); }

void Vexa_Park_Place::Set_Place_Color(const platform::Color& c) {
  platform::Material& material = platform::require(_material.get(), "material of the parking place " + object().path());
  const bool turns_green = !Is_Green() && platform::colors::same(c, green);
  material.set_color(c);
  if (turns_green) Player_Options::Feel(engine(), "park", Green_Haptic_Ms);
}

// A live recorded car is kept even if the session manager has since moved on to another one.
void Vexa_Park_Place::Record_Vehicle() {
  if (!Active_PLayer_Vehicle && SceneManager) Active_PLayer_Vehicle = SceneManager->activePlayerVehicle;
}

void Vexa_Park_Place::Show_Tutorial_Arrow(bool show) const {
  SceneManager->activePlayerCanvas->Tutorial_Arrow->object().set_active(show);
}

// Guarded because on_trigger_exit recolours the place after this call: a missing HUD must not
// leave it green.
void Vexa_Park_Place::Hide_Tutorial_Arrow() const {
  platform::guarded("Vexa_Park_Place: hide the tutorial arrow", [&] { Show_Tutorial_Arrow(false); });
}

// An entry while the place is green also turns it red; the next stay step makes it green again if
// the corners are still inside.
void Vexa_Park_Place::on_trigger_enter(platform::Collider&) {
  Record_Vehicle();
  is_Entered_Any = true;
  Set_Place_Color(red);
  if (Arrow) Arrow->set_active(false);
}

void Vexa_Park_Place::on_trigger_stay(platform::Collider&) {
  // A car that replaced a destroyed one is taken up here as well, so the
  // place never tests a car that is gone.
  Record_Vehicle();
  // The corners are tested once per step. Red can become green and run Green_Actions in the same
  // step, while yellow is left alone, since only an entry leads to red.
  const bool inside = Check_all_Transforms();
  if (inside && Is_Red()) Set_Place_Color(green);
  if (!inside) {
    if (Is_Green()) Set_Place_Color(red);
    Hide_Tutorial_Arrow();
  }
  if (Is_Green()) Green_Actions();
}

void Vexa_Park_Place::on_trigger_exit(platform::Collider&) {
  Record_Vehicle();
  // When some other collider leaves and the car is still fully inside, the place stays green.
  if (!Check_all_Transforms() && Is_Green()) {
    Hide_Tutorial_Arrow();
    Set_Place_Color(red);
  }
}

void Vexa_Park_Place::Green_Actions() {
  // A HUD that cannot show the arrow must not keep the car from winning.
  platform::guarded("Vexa_Park_Place: tutorial arrow at P", [&] {
    Show_Tutorial_Arrow(true);
    SceneManager->activePlayerCanvas->TUT_Point_P_Gear();
  });
  // Runs at each stay step while green with the lever in P (Gear_Type 1); Park itself ignores the
  // repeats.
  if (SceneManager->activePlayerVehicle->Gear_Type == 1) SceneManager->Park();
}
