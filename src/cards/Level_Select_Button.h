#pragma once
// A button that starts a level by its number: its object is named after a
// level index ("0", "1", ...). While a finger holds it the button grows to
// 1.3 times its size; a click stores "Level_Index" as that number, flushes,
// and loads "Map" at once (the drive then draws its own level index).
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandler.h"

class Level_Select_Button : public platform::PointerHandler {
 public:
  static constexpr float Zoom = 1.3f;

  platform::Ref<platform::Button> Button;
  bool is_zoomed = false;
  platform::Vec3 first_scale{1.0f};

  static void fields(platform::FieldList<Level_Select_Button>& f);

  bool handles(platform::PointerKind k) const override {
    return k == platform::PointerKind::down || k == platform::PointerKind::up;
  }

  void on_first_frame() override;
  void on_pointer_down(const platform::PointerEvent& e) override;
  void on_pointer_up(const platform::PointerEvent& e) override;
  void Click_Func();
};
