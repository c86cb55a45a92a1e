#include "settings/Graphics_Quality_Setting.h"

#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PreferenceStore.h"

CURBSIDE_COMPONENT(Graphics_Quality_Setting);

void Graphics_Quality_Setting::fields(platform::FieldList<Graphics_Quality_Setting>& f) {
  f.add("quality_button", &Graphics_Quality_Setting::quality_button);
  f.add("quality_caption", &Graphics_Quality_Setting::quality_caption);
  f.op("Next_Quality", &Graphics_Quality_Setting::Next_Quality);
}

// Until the player picks a level the key is absent: automatic.
platform::QualityChoice Graphics_Quality_Setting::Stored_Quality() const {
  return platform::GraphicsQuality::from_stored(
      engine().store().get_int(Save_Keys::Graphics_Quality, static_cast<int>(platform::QualityChoice::automatic)));
}

void Graphics_Quality_Setting::on_first_frame() {
  Apply(Stored_Quality());
  if (!quality_button) return;
  const platform::Ref<Graphics_Quality_Setting> self(this);
  quality_button->add_listener([self] {
    if (auto* setting = self.get()) setting->Next_Quality();
  });
}

void Graphics_Quality_Setting::Next_Quality() {
  const platform::QualityChoice next = platform::GraphicsQuality::next(Stored_Quality());
  engine().store().set_int(Save_Keys::Graphics_Quality, static_cast<int>(next));
  engine().store().flush();
  Apply(next);
}

void Graphics_Quality_Setting::Apply(platform::QualityChoice choice) {
  platform::RenderSettings::of(scene()).quality = choice;
  if (auto* caption = quality_caption.get()) caption->text = platform::GraphicsQuality::caption(choice);
}
