#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/audio/UiSounds.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace platform {

void Selectable::set_interactable(bool on) {
  interactable_ = on;
  refresh_tint();
}

bool Selectable::is_interactable() const { return interactable_ && is_active_and_enabled(); }

Graphic* Selectable::graphic() const {
  if (Graphic* g = target_graphic.get()) return g;
  return get_component<Graphic>();
}

Image* Selectable::image() const { return dynamic_cast<Image*>(graphic()); }

void Selectable::refresh_tint() {
  Graphic* g = graphic();
  if (!g) return;
  // A disabled control component is no control: its graphic shows as authored.
  if (!enabled()) g->set_tint(colors.normal);
  else if (!interactable_) g->set_tint(colors.disabled);
  else if (is_pressed()) g->set_tint(colors.pressed);
  else g->set_tint(colors.normal);
}

void Selectable::play_click() const {
  if (object().scene()) UiSounds::of(engine()).play_click();
}

void Selectable::add_press(int delta) {
  // A count rather than a flag: with two fingers down, lifting one leaves 1, still pressed. An
  // unmatched release stops at 0.
  presses_ = std::max(0, presses_ + delta);
  refresh_tint();
}

}  // namespace platform
