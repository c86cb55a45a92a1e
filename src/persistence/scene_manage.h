#pragma once
// Sends the player to the card scene from any scene that carries it: on its
// first frame it adds Load_Card_Scene to the press handlers of the first
// active button on its own object or below it. Load_Garage_Scene is offered
// for a control to bind.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

class scene_manage : public platform::Component {
 public:
  static void fields(platform::FieldList<scene_manage>& f) {
    f.op("Load_Card_Scene", &scene_manage::Load_Card_Scene);
    f.op("Load_Garage_Scene", &scene_manage::Load_Garage_Scene);
  }

  void on_first_frame() override;
  void Load_Card_Scene();
  void Load_Garage_Scene();
};
