#include "settings/Options_Panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "controls/Vexa_UIDashboardDisplay.h"
#include "persistence/Player_Options.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/store/PreferenceStore.h"
#include "session/Vexa_Park_Place.h"

CURBSIDE_COMPONENT(Options_Panel);

namespace {

void Caption(const platform::Ref<platform::Button>& button, const std::string& text) {
  if (platform::Button* b = button.get())
    if (platform::SceneObject* caption = b->object().find_child("Caption"))
      if (auto* t = caption->get_component<platform::Text>()) t->set_text(text);
}

const char* On_Off(bool on) { return on ? "ON" : "OFF"; }

// "1.0x", "1.6x", "1.25x".
std::string Sensitivity_Text(float value) {
  char text[16];
  const bool tenths = std::abs(value * 10.0f - std::round(value * 10.0f)) < 0.01f;
  std::snprintf(text, sizeof text, tenths ? "%.1fx" : "%.2fx", static_cast<double>(value));
  return text;
}

}  // namespace

void Options_Panel::fields(platform::FieldList<Options_Panel>& f) {
  f.add("Sensitivity_Slider", &Options_Panel::Sensitivity_Slider);
  f.add("Sensitivity_Value", &Options_Panel::Sensitivity_Value);
  f.add("Haptics_Button", &Options_Panel::Haptics_Button);
  f.add("Colour_Assist_Button", &Options_Panel::Colour_Assist_Button);
  f.add("Text_Size_Button", &Options_Panel::Text_Size_Button);
  f.add("Reduced_Motion_Button", &Options_Panel::Reduced_Motion_Button);
  f.add("Keys_Button", &Options_Panel::Keys_Button);
  f.add("Keys_Panel", &Options_Panel::Keys_Panel);
  f.op("Sensitivity_Slider_Func", &Options_Panel::Sensitivity_Slider_Func);
  f.op("Haptics_Button_Func", &Options_Panel::Haptics_Button_Func);
  f.op("Colour_Assist_Button_Func", &Options_Panel::Colour_Assist_Button_Func);
  f.op("Text_Size_Button_Func", &Options_Panel::Text_Size_Button_Func);
  f.op("Reduced_Motion_Button_Func", &Options_Panel::Reduced_Motion_Button_Func);
  f.op("Keys_Button_Func", &Options_Panel::Keys_Button_Func);
  f.op("Show_Options", &Options_Panel::Show_Options);
}

void Options_Panel::on_create() {
  for (auto* c : object().get_components_in_children<platform::Component>(true)) {
    const std::string& name = c->object().name();
    if (auto* slider = dynamic_cast<platform::Slider*>(c); slider && name == "Sensitivity_Slider") Sensitivity_Slider = slider;
    if (auto* text = dynamic_cast<platform::Text*>(c); text && name == "Sensitivity_Value") Sensitivity_Value = text;
    auto* button = dynamic_cast<platform::Button*>(c);
    if (!button) continue;
    if (name == "Haptics_Button") Haptics_Button = button;
    else if (name == "Colour_Assist_Button") Colour_Assist_Button = button;
    else if (name == "Text_Size_Button") Text_Size_Button = button;
    else if (name == "Reduced_Motion_Button") Reduced_Motion_Button = button;
    else if (name == "Keys_Button") Keys_Button = button;
  }
  if (platform::SceneObject* keys = object().find_child("Keys_Panel")) Keys_Panel = keys;
}

void Options_Panel::on_enable() {
  if (bound_) Show_Options();
}

void Options_Panel::on_first_frame() {
  const platform::Ref<Options_Panel> self(this);
  auto bind = [&](const platform::Ref<platform::Button>& button, void (Options_Panel::*op)()) {
    if (platform::Button* b = button.get())
      b->add_listener([self, op] {
        if (auto* panel = self.get()) (panel->*op)();
      });
  };
  bind(Haptics_Button, &Options_Panel::Haptics_Button_Func);
  bind(Colour_Assist_Button, &Options_Panel::Colour_Assist_Button_Func);
  bind(Text_Size_Button, &Options_Panel::Text_Size_Button_Func);
  bind(Reduced_Motion_Button, &Options_Panel::Reduced_Motion_Button_Func);
  bind(Keys_Button, &Options_Panel::Keys_Button_Func);
  if (platform::Slider* slider = Sensitivity_Slider.get())
    slider->add_listener([self](float v) {
      if (auto* panel = self.get()) panel->Sensitivity_Slider_Func(v);
    });
  bound_ = true;
  Show_Options();
}

// The slider's choice reaches the disk when the finger lets go, not at every
// step of the drag.
void Options_Panel::on_frame() {
  const platform::Slider* slider = Sensitivity_Slider.get();
  if (!slider_unsaved_ || (slider && slider->is_pressed())) return;
  slider_unsaved_ = false;
  engine().store().flush();
}

void Options_Panel::Show_Options() {
  platform::Engine& e = engine();
  const float sensitivity = Player_Options::Sensitivity(e);
  if (platform::Slider* slider = Sensitivity_Slider.get()) slider->set_value_without_notify(sensitivity);
  if (platform::Text* value = Sensitivity_Value.get()) value->set_text(Sensitivity_Text(sensitivity));
  Caption(Haptics_Button, On_Off(Player_Options::Haptics_On(e)));
  Caption(Colour_Assist_Button, On_Off(Player_Options::Colour_Assist(e)));
  Caption(Text_Size_Button, Player_Options::Text_Size_Names[static_cast<std::size_t>(Player_Options::Text_Size(e))]);
  Caption(Reduced_Motion_Button, On_Off(Player_Options::Reduced_Motion(e)));
  // The keys panel is for a keyboard; its button and label go without one.
  if (platform::Button* keys = Keys_Button.get()) {
    const bool keyboard = e.input().keyboard();
    keys->object().set_active(keyboard);
    if (platform::SceneObject* page = keys->object().parent())
      if (platform::SceneObject* label = page->find_child("Keys_Label")) label->set_active(keyboard);
  }
}

void Options_Panel::Sensitivity_Slider_Func(float value) {
  const float stepped = std::round(value / Sensitivity_Step) * Sensitivity_Step;
  const float held = std::clamp(stepped, Player_Options::Min_Sensitivity, Player_Options::Max_Sensitivity);
  engine().store().set_float(Save_Keys::Steering_Sensitivity, held);
  slider_unsaved_ = true;
  Player_Options::Apply(engine());
  if (platform::Text* text = Sensitivity_Value.get()) text->set_text(Sensitivity_Text(held));
}

void Options_Panel::Flip(const char* key, bool now_on) {
  engine().store().set_int(key, now_on ? 0 : 1);
  engine().store().flush();
  Player_Options::Apply(engine());
  Show_Options();
}

void Options_Panel::Haptics_Button_Func() {
  const bool was_on = Player_Options::Haptics_On(engine());
  Flip(Save_Keys::Haptics_On, was_on);
  // Switched on: a short pulse says how it feels.
  if (!was_on) Player_Options::Feel(engine(), "option", Haptic_Check_Ms);
}

void Options_Panel::Colour_Assist_Button_Func() {
  Flip(Save_Keys::Colour_Assist, Player_Options::Colour_Assist(engine()));
  Apply_Colour_Assist();
}

void Options_Panel::Text_Size_Button_Func() {
  const int next = (Player_Options::Text_Size(engine()) + 1) % static_cast<int>(Player_Options::Text_Scales.size());
  engine().store().set_int(Save_Keys::Text_Size, next);
  engine().store().flush();
  Player_Options::Apply(engine());
  Show_Options();
}

void Options_Panel::Reduced_Motion_Button_Func() {
  Flip(Save_Keys::Reduced_Motion, Player_Options::Reduced_Motion(engine()));
}

void Options_Panel::Keys_Button_Func() {
  if (platform::SceneObject* keys = Keys_Panel.get()) keys->set_active(true);
}

// In the driving scene the HUD and the parking places take the new palette
// at once; elsewhere nothing shows it until the next drive.
void Options_Panel::Apply_Colour_Assist() {
  const bool assist = Player_Options::Colour_Assist(engine());
  if (auto* hud = scene().find_component<Vexa_UIDashboardDisplay>()) hud->Set_Colour_Assist();
  for (auto* place : scene().find_components<Vexa_Park_Place>(true)) place->Set_Palette(assist);
}
