#include "missions/Reward_Panel_Base_Class.h"

#include <string>

#include "garage/Garage_UI_Canvas.h"
#include "missions/Mission_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

CURBSIDE_COMPONENT(Reward_Panel_Base_Class);

namespace {

using platform::SceneObject;

// The component of a piece's child at a position, named in the fault when
// the piece lacks it.
template <class T>
T& child_component(const SceneObject& piece, int index, const char* what) {
  return platform::require(piece.child(index).get_component<T>(), std::string(what) + " on " + piece.name());
}

}  // namespace

void Reward_Panel_Base_Class::on_create() {
  SceneObject& menu = platform::require(scene().find(Menu_Object), std::string("\"") + Menu_Object + "\"");
  Mission_Manager& missions =
      *platform::require(menu.get_component<Garage_UI_Canvas>(), "garage menu on Main_Canvas").MissionManager;
  MissionManager.reset(&missions);
  row_number_ = missions.Mission_Counter;
  Create_Reward_Info();
  Create_Collect_Button();
  Create_Info();
  object().set_parent(&*missions.Original_Panel);
  if (row_number_ < 0 || row_number_ >= static_cast<int>(missions.Y_Poses.size()))
    throw platform::Fault("mission row " + std::to_string(row_number_) + " has no place among the " +
                          std::to_string(missions.Y_Poses.size()) + " row positions");
  const float y = missions.Y_Poses[static_cast<std::size_t>(row_number_)];
  platform::UiRect::of(object()).set_anchored_position({120.0f, 0.04f * y - 50.0f});
  ++missions.Mission_Counter;
}

SceneObject& Reward_Panel_Base_Class::Create_Piece(const char* path, const std::string& name, platform::Vec2 position) {
  SceneObject& piece = engine().resources().instantiate(path, scene(), &object());
  piece.set_name(name + std::to_string(row_number_));
  platform::UiRect::of(piece).set_anchored_position(position);
  return piece;
}

void Reward_Panel_Base_Class::Create_Reward_Info() {
  const SceneObject& piece = Create_Piece(Reward_Piece, "Mission_Reward_Panel_", Reward_Position);
  Coin_Text.reset(&child_component<platform::Text>(piece, 0, "dollar prize label"));
  Diamond_Text.reset(&child_component<platform::Text>(piece, 1, "diamond prize label"));
}

void Reward_Panel_Base_Class::Create_Collect_Button() {
  SceneObject& piece = Create_Piece(Button_Piece, Collect_Button_Name, Button_Position);
  platform::Button& button = platform::require(piece.get_component<platform::Button>(), "button on " + piece.name());
  Collect_Button.reset(&button);
  button.add_listener([self = platform::Ref<Reward_Panel_Base_Class>(this)] {
    if (auto* row = self.get()) row->Collect_Listener_Func();
  });
}

void Reward_Panel_Base_Class::Create_Info() {
  const SceneObject& piece = Create_Piece(Info_Piece, "Mission_Info_Panel_", Info_Position);
  Info_Text.reset(&child_component<platform::Text>(piece, 0, "mission text label"));
  Progress_Image.reset(&child_component<platform::Image>(piece, 1, "progress bar"));
  Info_Progress_Text.reset(&child_component<platform::Text>(piece, 2, "progress text label"));
}

// The row number is the last character of the pressed button's name. The
// name is read from this row's own button rather than from the UI's
// selected control: with two fingers down, the selected control can be
// another row's button by the time this one is released.
void Reward_Panel_Base_Class::Collect_Listener_Func() {
  const std::string& name = Collect_Button->object().name();
  const char last = name.empty() ? '\0' : name.back();
  if (last < '0' || last > '9') throw platform::Fault("collect button \"" + name + "\" ends in no row number");
  MissionManager->Update_Row(last - '0');
}
