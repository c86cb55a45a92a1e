#include "controls/Vexa_MobileButtons.h"

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "session/Vexa_SceneManager.h"

CURBSIDE_COMPONENT(Vexa_MobileButtons);

void Vexa_MobileButtons::fields(platform::FieldList<Vexa_MobileButtons>& f) {
  DrivingButtons::fields(f);
  f.add("change_Camera_Button", &Vexa_MobileButtons::change_Camera_Button);
}

// The tutorial drives with one view, so the HUD's hiding of the camera button
// holds when the panel shows its buttons again.
void Vexa_MobileButtons::set_visible(bool on) {
  DrivingButtons::set_visible(on);
  auto* b = change_Camera_Button.get();
  if (!b) return;
  const platform::Scene* scene = object().scene();
  const auto* manager = scene ? manager_.get(*scene) : nullptr;
  const bool tutorial = manager && manager->is_Tutorial;
  b->object().set_active(on && !tutorial);
}
