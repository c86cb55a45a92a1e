#pragma once
// One row of the garage's missions panel, on the row template
// "UI_Elements/Sub_Mission_Panel". When the mission list creates a row, the
// row builds its three pieces from their templates, named after its row
// number (the list's Mission_Counter): the prizes ("UI_Elements/Reward_Panel":
// dollar label, diamond label), the collect button ("UI_Elements/Button_1")
// and the mission ("UI_Elements/Info_Panel": text, bar, progress text). It
// then moves itself into the missions panel, and a press of its collect
// button asks the mission list to collect its row.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace platform

class Garage_UI_Canvas;
class Mission_Manager;

class Reward_Panel_Base_Class : public platform::Component {
 public:
  static constexpr const char* Reward_Piece = "UI_Elements/Reward_Panel";
  static constexpr const char* Button_Piece = "UI_Elements/Button_1";
  static constexpr const char* Info_Piece = "UI_Elements/Info_Panel";
  static constexpr const char* Menu_Object = "Main_Canvas";
  static constexpr const char* Collect_Button_Name = "Mission__Collect_Button_";
  static constexpr platform::Vec2 Reward_Position{207.0f, 0.0f};
  static constexpr platform::Vec2 Button_Position{569.0f, 0.0f};
  static constexpr platform::Vec2 Info_Position{-425.0f, 0.0f};

  platform::Ref<Mission_Manager> MissionManager;
  platform::Ref<Garage_UI_Canvas> GarageUICanvas;  // not used
  platform::Ref<platform::Text> Coin_Text;
  platform::Ref<platform::Text> Diamond_Text;
  platform::Ref<platform::Button> Collect_Button;
  platform::Ref<platform::Text> Info_Text;
  platform::Ref<platform::Text> Info_Progress_Text;
  platform::Ref<platform::Image> Progress_Image;
  float Info_Progress_Percent = 0.0f;  // not used

  static void fields(platform::FieldList<Reward_Panel_Base_Class>& f) {
    f.op("Collect_Listener_Func", &Reward_Panel_Base_Class::Collect_Listener_Func);
  }

  void on_create() override;

  void Create_Reward_Info();
  void Create_Collect_Button();
  void Create_Info();
  void Collect_Listener_Func();

 private:
  // A piece from its template, named, under this row at its place.
  platform::SceneObject& Create_Piece(const char* path, const std::string& name, platform::Vec2 position);
  int row_number_ = 0;
};
