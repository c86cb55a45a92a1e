#include "session/Diamond_Script.h"

#include <glm/gtc/quaternion.hpp>

#include "controls/Vexa_UIDashboardDisplay.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

CURBSIDE_COMPONENT(Diamond_Script);

void Diamond_Script::fields(platform::FieldList<Diamond_Script>& f) { f.add("Canvas", &Diamond_Script::Canvas); }

void Diamond_Script::on_first_frame() { Canvas.reset(scene().find_component<Vexa_UIDashboardDisplay>()); }

void Diamond_Script::on_frame() {
  // A turn about the world's vertical axis adds to the world yaw and leaves
  // pitch and roll as they are (q = yaw * pitch * roll). Per frame, not per
  // second, so it also turns while the game is paused.
  const platform::Quat turn = glm::angleAxis(glm::radians(Turn_Per_Frame), platform::Vec3(0.0f, 1.0f, 0.0f));
  transform().set_rotation(turn * transform().rotation());
}

void Diamond_Script::on_trigger_enter(platform::Collider& other) {
  if (collected_ || !other.object().compare_tag("Player")) return;
  collected_ = true;
  scene().destroy(object());
  Canvas->Throw_Diamond_Collect_Event();
  platform::Trace::emit("pickup", {{"kind", "diamond"}});
}
