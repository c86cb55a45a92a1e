#include "settings/Settings_Panel.h"

#include <functional>
#include <utility>

#include "controls/Vexa_UIDashboardDisplay.h"
#include "persistence/Player_Options.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "session/Vexa_SceneManager.h"

CURBSIDE_COMPONENT(Settings_Panel);

namespace {

// A choice applies at once only in the driving scene; the garage only stores it.
bool In_Driving_Scene(const platform::Component& panel) { return panel.scene().name() == "Map"; }

// The button must already be found, since its object's name goes into the failure message for a
// missing image.
void Show_Face(const platform::Ref<platform::Button>& button, const std::string& sprite) {
  require(button->image(), "image on " + button->object().name()).set_sprite(sprite);
}

// A face for a button the panel may not have.
void Show_Face_If_There(const platform::Ref<platform::Button>& button, const std::string& sprite) {
  if (button && !sprite.empty()) Show_Face(button, sprite);
}

}  // namespace

void Settings_Panel::fields(platform::FieldList<Settings_Panel>& f) {
  f.add("MusicOnImage", &Settings_Panel::MusicOnImage);
  f.add("MusicOffImage", &Settings_Panel::MusicOffImage);
  f.add("SoundOnImage", &Settings_Panel::SoundOnImage);
  f.add("SoundOffImage", &Settings_Panel::SoundOffImage);
  f.add("LeftWheelImage", &Settings_Panel::LeftWheelImage);
  f.add("RightWheelImage", &Settings_Panel::RightWheelImage);
  f.add("LeftArrowImage", &Settings_Panel::LeftArrowImage);
  f.add("RightArrowImage", &Settings_Panel::RightArrowImage);
  f.add("TiltImage", &Settings_Panel::TiltImage);
  f.add("GhostOnImage", &Settings_Panel::GhostOnImage);
  f.add("GhostOffImage", &Settings_Panel::GhostOffImage);
  f.add("MusicButton", &Settings_Panel::MusicButton);
  f.add("SoundButton", &Settings_Panel::SoundButton);
  f.add("LeftWheelButton", &Settings_Panel::LeftWheelButton);
  f.add("RightWheelButton", &Settings_Panel::RightWheelButton);
  f.add("LeftArrowButton", &Settings_Panel::LeftArrowButton);
  f.add("RightArrowButton", &Settings_Panel::RightArrowButton);
  f.add("TiltButton", &Settings_Panel::TiltButton);
  f.add("GhostButton", &Settings_Panel::GhostButton);
  f.add("clicked_Left_Wheel", &Settings_Panel::clicked_Left_Wheel);
  f.add("clicked_Right_Wheel", &Settings_Panel::clicked_Right_Wheel);
  f.add("clicked_Left_Arrow", &Settings_Panel::clicked_Left_Arrow);
  f.add("clicked_Right_Arrow", &Settings_Panel::clicked_Right_Arrow);
  f.add("is_sound_on", &Settings_Panel::is_sound_on);
  f.add("is_music_on", &Settings_Panel::is_music_on);
  f.add("is_ghost_on", &Settings_Panel::is_ghost_on);
  f.op("Set_Music_Image", &Settings_Panel::Set_Music_Image);
  f.op("Set_Sound_Image", &Settings_Panel::Set_Sound_Image);
  f.op("Music_Button_Func", &Settings_Panel::Music_Button_Func);
  f.op("Sound_Button_Func", &Settings_Panel::Sound_Button_Func);
  f.op("Set_Ghost_Image", &Settings_Panel::Set_Ghost_Image);
  f.op("Ghost_Button_Func", &Settings_Panel::Ghost_Button_Func);
  f.op("Left_Wheel_Button_Func", &Settings_Panel::Left_Wheel_Button_Func);
  f.op("Right_Wheel_Button_Func", &Settings_Panel::Right_Wheel_Button_Func);
  f.op("Left_Arrow_Button_Func", &Settings_Panel::Left_Arrow_Button_Func);
  f.op("Right_Arrow_Button_Func", &Settings_Panel::Right_Arrow_Button_Func);
  f.op("Tilt_Button_Func", &Settings_Panel::Tilt_Button_Func);
  f.op("Show_Chosen_Layout", &Settings_Panel::Show_Chosen_Layout);
}

void Settings_Panel::on_create() {
  for (auto* button : object().get_components_in_children<platform::Button>()) {
    const std::string& name = button->object().name();
    if (name == "MusicButton") MusicButton = button;
    else if (name == "SoundButton") SoundButton = button;
    else if (name == "LeftWheelButton") LeftWheelButton = button;
    else if (name == "RightWheelButton") RightWheelButton = button;
    else if (name == "LeftArrowButton") LeftArrowButton = button;
    else if (name == "RightArrowButton") RightArrowButton = button;
    else if (name == "Tilt_Button") TiltButton = button;
    else if (name == "GhostButton") GhostButton = button;
  }
}

// The layout may have changed while the panel was hidden (the garage's
// side options write the side too).
void Settings_Panel::on_enable() {
  Show_Tilt_Button();
  Show_Chosen_Layout();
}

// Only a device that can tilt offers tilt steering.
void Settings_Panel::Show_Tilt_Button() {
  if (platform::Button* tilt = TiltButton.get()) tilt->object().set_active(engine().input().tilt_sensor());
}

void Settings_Panel::on_first_frame() {
  Show_Tilt_Button();
  Show_Chosen_Layout();
  Show_Face(LeftWheelButton, LeftWheelImage);
  Show_Face(RightWheelButton, RightWheelImage);
  Show_Face(LeftArrowButton, LeftArrowImage);
  Show_Face(RightArrowButton, RightArrowImage);
  Show_Face_If_There(TiltButton, TiltImage);
  Set_Music_Image();
  Set_Sound_Image();
  // Each listener is looked up through a handle, so a press after the panel
  // is gone does nothing.
  const platform::Ref<Settings_Panel> self(this);
  auto bind = [&](const platform::Ref<platform::Button>& button, void (Settings_Panel::*op)()) {
    button->add_listener([self, op] {
      if (auto* panel = self.get()) (panel->*op)();
    });
  };
  bind(MusicButton, &Settings_Panel::Music_Button_Func);
  bind(SoundButton, &Settings_Panel::Sound_Button_Func);
  bind(LeftWheelButton, &Settings_Panel::Left_Wheel_Button_Func);
  bind(RightWheelButton, &Settings_Panel::Right_Wheel_Button_Func);
  bind(LeftArrowButton, &Settings_Panel::Left_Arrow_Button_Func);
  bind(RightArrowButton, &Settings_Panel::Right_Arrow_Button_Func);
  if (TiltButton) bind(TiltButton, &Settings_Panel::Tilt_Button_Func);
  if (GhostButton) {
    Set_Ghost_Image();
    bind(GhostButton, &Settings_Panel::Ghost_Button_Func);
  }
}

void Settings_Panel::Set_Music_Image() {
  // Only a stored 1 counts as on; any other number shows the off sprite, and the next press then
  // writes 1.
  is_music_on = engine().store().get_int(Save_Keys::is_Music_On) == 1;
  Show_Face(MusicButton, is_music_on ? MusicOnImage : MusicOffImage);
}

void Settings_Panel::Set_Sound_Image() {
  is_sound_on = engine().store().get_int(Save_Keys::is_Volume_On) == 1;
  Show_Face(SoundButton, is_sound_on ? SoundOnImage : SoundOffImage);
}

void Settings_Panel::Music_Button_Func() {
  engine().store().set_int(Save_Keys::is_Music_On, is_music_on ? 0 : 1);
  engine().store().flush();
  Set_Music_Image();
  if (In_Driving_Scene(*this)) Vexa_SceneManager::Set_Music(engine());
}

void Settings_Panel::Sound_Button_Func() {
  engine().store().set_int(Save_Keys::is_Volume_On, is_sound_on ? 0 : 1);
  engine().store().flush();
  Set_Sound_Image();
  if (!In_Driving_Scene(*this)) return;
  auto* holder = scene().find("_VexaSceneManager");
  require(holder ? holder->get_component<Vexa_SceneManager>() : nullptr, "session manager on _VexaSceneManager")
      .Set_Volume();
}

void Settings_Panel::Set_Ghost_Image() {
  is_ghost_on = engine().store().get_int(Save_Keys::Ghost_On, 1) != 0;
  if (GhostButton) Show_Face(GhostButton, is_ghost_on ? GhostOnImage : GhostOffImage);
}

void Settings_Panel::Ghost_Button_Func() {
  engine().store().set_int(Save_Keys::Ghost_On, is_ghost_on ? 0 : 1);
  engine().store().flush();
  Set_Ghost_Image();
}

// The first argument is 1 for a wheel and 0 for arrows, the second 1 for left and 0 for right; the
// four layout methods cover the four pairs. The clicked flags are only ever set to true here, so
// they do not tell which layout is current.
void Settings_Panel::Left_Wheel_Button_Func() {
  clicked_Left_Wheel = true;
  Store_Layout(1, 1);
}

void Settings_Panel::Right_Wheel_Button_Func() {
  clicked_Right_Wheel = true;
  Store_Layout(1, 0);
}

void Settings_Panel::Left_Arrow_Button_Func() {
  clicked_Left_Arrow = true;
  Store_Layout(0, 1);
}

void Settings_Panel::Right_Arrow_Button_Func() {
  clicked_Right_Arrow = true;
  Store_Layout(0, 0);
}

void Settings_Panel::Tilt_Button_Func() {
  engine().store().set_int(Save_Keys::Controller_Tilt, 1);
  engine().store().flush();
  Show_Chosen_Layout();
  Apply_Layout();
}

// Tilt shows as chosen only where its button shows; elsewhere the layout
// that steers instead.
void Settings_Panel::Show_Chosen_Layout() {
  const auto& store = engine().store();
  const bool wheel = store.get_int(Save_Keys::controller_wheel) == 1;
  const bool left = store.get_int(Save_Keys::Controller_Left) == 1;
  const bool tilt = Player_Options::Tilt_Steering(engine()) && TiltButton && TiltButton->object().active_self();
  const std::pair<const platform::Ref<platform::Button>*, bool> buttons[] = {
      {&LeftWheelButton, !tilt && wheel && left},
      {&RightWheelButton, !tilt && wheel && !left},
      {&LeftArrowButton, !tilt && !wheel && left},
      {&RightArrowButton, !tilt && !wheel && !left},
      {&TiltButton, tilt},
  };
  for (const auto& [button, chosen] : buttons)
    if (platform::Button* b = button->get())
      if (platform::SceneObject* mark = b->object().find_child(Chosen_Mark)) mark->set_active(chosen);
}

// Both keys every time, so no press leaves half of an older layout behind;
// a layout of its own also ends tilt steering.
void Settings_Panel::Store_Layout(int wheel, int left) {
  engine().store().set_int(Save_Keys::controller_wheel, wheel);
  engine().store().set_int(Save_Keys::Controller_Left, left);
  if (engine().store().has(Save_Keys::Controller_Tilt)) engine().store().set_int(Save_Keys::Controller_Tilt, 0);
  engine().store().flush();
  Show_Chosen_Layout();
  Apply_Layout();
}

void Settings_Panel::Apply_Layout() {
  if (!In_Driving_Scene(*this)) return;
  auto* parent = object().parent();
  require(parent ? parent->get_component<Vexa_UIDashboardDisplay>() : nullptr, "HUD on the settings panel's parent")
      .Set_Controller_Pos();
}
