/*
 * Lets one on-screen button step the camera view: creation looks up the rig and, on the object
 * named "Change_Camera" only, adds a press listener that leads to Change_Camera, which retries a
 * missing rig.
 */
#include "controls/Vexa_UIController.h"

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

CURBSIDE_COMPONENT(Vexa_UIController);

void Vexa_UIController::fields(platform::FieldList<Vexa_UIController>& f) {
  DrivingButton::fields(f);
  f.add("camera", &Vexa_UIController::camera);
  f.op("Change_Camera", &Vexa_UIController::Change_Camera);
}

void Vexa_UIController::on_create() {
  DrivingButton::on_create();
  camera = scene().find_component<platform::VehicleCamera>();
  if (object().name() != "Change_Camera" || !button) return;
  // The listener holds a Ref and checks it at each press, so an empty one does nothing.
  const platform::Ref<Vexa_UIController> self(this);
  button->add_listener([self] {
    if (auto* c = self.get()) c->Change_Camera();
  });
}

// A rig that appears after the button (spawned with the car) is found at the
// first press.
void Vexa_UIController::Change_Camera() {
  if (!camera) camera = scene().find_component<platform::VehicleCamera>();
  if (auto* rig = camera.get()) rig->next_view();
}
