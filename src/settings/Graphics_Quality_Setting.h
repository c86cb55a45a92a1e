#pragma once
// The graphics quality, chosen in the driving scene (platform/render/GraphicsQuality.h):
// the player's choice, stored under Save_Keys::Graphics_Quality (absent until
// the player picks one: automatic), is handed to the scene's render settings when the scene
// starts (the window hands it to every other scene too); the settings panel's quality button moves it on (automatic, low,
// medium, high, automatic...), stores it, applies it at once and shows it on
// the button's caption. Lives on the HUD, which is active from the start
// (the panel is not).
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class Graphics_Quality_Setting : public platform::Component {
 public:
  platform::Ref<platform::Button> quality_button;
  platform::Ref<platform::Text> quality_caption;

  static void fields(platform::FieldList<Graphics_Quality_Setting>& f);

  platform::QualityChoice Stored_Quality() const;
  void Next_Quality();

  void on_first_frame() override;

 private:
  void Apply(platform::QualityChoice choice);
};
