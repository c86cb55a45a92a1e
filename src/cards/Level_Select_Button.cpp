/*
 * Wires the button's click to a level start and swells the object while it is held. The scale
 * saved on the first frame is what a release restores, and is_zoomed pairs each release with an
 * earlier press.
 */
#include "cards/Level_Select_Button.h"

#include <charconv>

#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PreferenceStore.h"

CURBSIDE_COMPONENT(Level_Select_Button);

void Level_Select_Button::fields(platform::FieldList<Level_Select_Button>& f) {
  f.add("Button", &Level_Select_Button::Button);
  f.add("is_zoomed", &Level_Select_Button::is_zoomed);
  f.add("first_scale", &Level_Select_Button::first_scale);
  f.op("Click_Func", &Level_Select_Button::Click_Func);
}

void Level_Select_Button::on_first_frame() {
  first_scale = transform().local_scale();
  Button.reset(get_component<platform::Button>());
  // The listener holds a Ref rather than a bare pointer, so a click after this component is gone
  // does nothing.
  Button->add_listener([self = platform::Ref<Level_Select_Button>(this)] {
    if (auto* b = self.get()) b->Click_Func();
  });
}

void Level_Select_Button::on_pointer_down(const platform::PointerEvent&) {
  if (is_zoomed) return;
  transform().set_local_scale(transform().local_scale() * Zoom);
  is_zoomed = true;
}

void Level_Select_Button::on_pointer_up(const platform::PointerEvent&) {
  if (!is_zoomed) return;
  transform().set_local_scale(first_scale);
  is_zoomed = false;
}

void Level_Select_Button::Click_Func() {
  const std::string& name = object().name();
  int index = 0;
  // The whole name must be a number: "12" gives 12, while "12a" stops before its end and an empty
  // name fails to parse, and both throw before anything is stored.
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
  if (error != std::errc() || end != name.data() + name.size())
    throw platform::Fault("level button \"" + name + "\" is not named after a level number");
  engine().store().set_int(Save_Keys::Level_Index, index);
  engine().store().flush();
  engine().load_scene("Map");
}
