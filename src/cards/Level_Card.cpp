/*
 * Lets a finger pick a card in the 3D world. Each card casts its own ray for every new touch and
 * compares the name of the object hit with its own. The first match sets the manager's shared
 * is_Level_Selected, which makes the other cards stop looking.
 */
#include "cards/Level_Card.h"

#include "cards/Level_Manager.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferenceStore.h"

CURBSIDE_COMPONENT(Level_Card);

void Level_Card::fields(platform::FieldList<Level_Card>& f) {
  f.add("Animator", &Level_Card::Animator);
  f.add("LevelManager", &Level_Card::LevelManager);
  f.add("is_Selected", &Level_Card::is_Selected);
  f.add("Card_Level", &Level_Card::Card_Level);
}

void Level_Card::on_first_frame() {
  platform::SceneObject* holder = scene().find("Level_Manager");
  LevelManager.reset(holder ? holder->get_component<Level_Manager>() : nullptr);
}

void Level_Card::on_frame() {
  Level_Manager& manager = *LevelManager;
  if (manager.is_Level_Selected) return;
  for (const platform::Touch& touch : engine().input().touches()) {
    // Only the frame a finger goes down counts; one that slides onto the card later does not pick
    // it.
    if (touch.phase != platform::TouchPhase::began) continue;
    const platform::Camera& camera =
        platform::require(platform::Camera::main(scene()), "main camera for the card's touch ray");
    const auto ray_hit = scene().system<platform::PhysicsWorld>().ray_cast_from_camera(camera, touch.position);
    if (!ray_hit || !ray_hit->collider) continue;
    hit = {ray_hit->point, ray_hit->distance, ray_hit->collider->object().name()};
    // The nearest hit decides, and it is matched by name, so cards need distinct object names. hit
    // is kept even when it was something else.
    if (hit.object_name != object().name()) continue;
    Animator->set_enabled(true);
    manager.is_Level_Selected = true;
    is_Selected = true;
    engine().store().set_int(Save_Keys::Selected_Level_Difficulty, Card_Level);
    return;
  }
}
