#pragma once
// The three render targets the player car's mirror cameras draw into, shared
// by every car through one record ("Mirrors/Mirror_Container"); the HUD
// layout shows them wherever it likes.
#include <memory>

#include "platform/core/Fields.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderTexture.h"

class Mirror_SO_Base_Class : public platform::Record {
 public:
  std::shared_ptr<platform::RenderTexture> Rear_Texture;
  std::shared_ptr<platform::RenderTexture> Right_Texture;
  std::shared_ptr<platform::RenderTexture> Left_Texture;

  static constexpr const char* Resource_Path = "Mirrors/Mirror_Container";

  static void fields(platform::FieldList<Mirror_SO_Base_Class>& f) {
    f.add("Rear_Texture", &Mirror_SO_Base_Class::Rear_Texture);
    f.add("Right_Texture", &Mirror_SO_Base_Class::Right_Texture);
    f.add("Left_Texture", &Mirror_SO_Base_Class::Left_Texture);
  }
};
