/*
 * Starts the asynchronous load, then permits activation on the handle it gets back.
 */
#include "persistence/Turning_Point_container_Class.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

CURBSIDE_COMPONENT(Turning_Point_container_Class);

void Turning_Point_container_Class::on_first_frame() {
  const auto load = engine().load_scene_async(0);
  load->allow_activation = true;
}
