#pragma once
// The garage's mission list. The garage menu (Garage_UI_Canvas) adds it to
// its own object, on "Main_Canvas", when the menu is created. On its first
// frame it builds the five rows of the missions panel from the row template
// and fills each with the current mission of its list (the stored step
// index) measured against a lifetime counter of the save:
//
//   row  mission               list                   counter (unit of `progress`)
//   0    play time             TimeMissions           Elapsed_Time, seconds (minutes)
//   1    levels parked in time LevelMissions          Succedded_Park_in_Time
//   2    levels in a row       UnStoppedPlayMissions  Unstopped_Play_count
//   3    distance              KilometerMissions      Travel_Distance, metres (km)
//   4    parkings              ParkingMissions        Succedded_Park
//
// A row whose bar is full can be collected once per garage visit: its
// collect button (Reward_Panel_Base_Class) calls Update_Row, which pays the
// prizes shown, moves the row on to its next mission and disables the
// button until the next visit. A row whose list is used up says so, with
// its button disabled. A badge on the missions button counts the rows that
// can be collected.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "missions/Mission_SO_Base_Class.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Button;
}

class Garage_UI_Canvas;
class Reward_Panel_Base_Class;

class Mission_Manager : public platform::Component {
 public:
  static constexpr const char* Row_Template = "UI_Elements/Sub_Mission_Panel";
  static constexpr const char* Bar_Sprite = "Career";
  static constexpr int Row_Count = 5;
  static constexpr const char* Used_Up_Info = "All missions collected!";
  // The child of the missions button that counts the rows to collect.
  static constexpr const char* Ready_Badge = "Ready_Badge";

  // What measures a row: its list, its step index and its counter.
  struct Row_Kind {
    std::vector<Mission_Base_Class> Mission_SO_Base_Class::*list;
    const char* step_key;
    const char* counter_key;
    bool float_counter;
    int unit;  // counter units per unit of a target: 60 seconds, 1000 metres, or 1
  };
  static const std::array<Row_Kind, Row_Count> Row_Kinds;

  // A row's current mission against its counter, as the row shows it.
  struct Row_Progress {
    const Mission_Base_Class* entry = nullptr;  // nullptr once the list is used up
    int step = 0;                // the stored step index, never below 0
    long long value = 0;         // the counter, cut towards zero
    long long target = 0;        // the entry's target in counter units
    float fill = 0.0f;           // 0..1
    bool full = false;           // the counter has reached the target
  };

  std::string SubMission = Row_Template;  // resource path of the row template
  platform::Ref<Garage_UI_Canvas> GarageUICanvas;
  std::vector<platform::Ref<Reward_Panel_Base_Class>> Mission_Panel_List;
  platform::Ref<platform::SceneObject> Original_Panel;
  std::shared_ptr<Mission_SO_Base_Class> MissionSo;
  platform::Vec3 Panel_Scale{1.0f};
  int Mission_Counter = 0;  // rows created so far; a new row takes this number
  std::vector<float> Y_Poses;

  static void fields(platform::FieldList<Mission_Manager>& f) {
    f.op("Update_Row", &Mission_Manager::Update_Row);
  }

  void on_first_frame() override;

  // Collects the row if its bar is full, then fills it again.
  void Update_Row(int row_index);

  Row_Progress Progress_Of(int row_index) const;
  // The collect button of a built row, or nullptr.
  platform::Button* Collect_Button_Of(int row_index) const;

  // A row's progress in the unit its mission text uses: "2 / 5 min",
  // "1.4 / 2 h" (a target of whole hours), "0.8 / 2 km" (to a tenth below
  // 100 km, then "812 / 1 000 km"), "3 / 5". The
  // counter is cut towards zero in that unit, so the text never reaches
  // the target before the bar is full. A used-up row reads its counter
  // alone, in the unit of the list's last mission ("612.3 h").
  std::string Progress_Text(int row_index, const Row_Progress& progress) const;

 private:
  // How a row reads counter units (seconds, metres, counts).
  struct Reading {
    long long per;      // counter units in one unit read
    int decimals;       // 0, or 1 for tenths
    bool grouped;       // thousands set apart by a space, as the mission text does
    const char* unit;   // " min", " h", " km" or ""
  };
  static Reading Reading_For(int row_index, int target);
  static std::string In_Units(long long counter, const Reading& reading);

  void Modify_Panel();
  void Open_Mission_Panel();
  void Place_Row(platform::SceneObject& row, int row_index);
  void Fill_Row(int row_index);
  void Set_Mission_Info(int row_index);
  void Set_Mission_Prize(int row_index);
  void Fill_Progress_Image(int row_index);
  void Set_Progress(int row_index);
  Reward_Panel_Base_Class& Row(int row_index) const;
  void Collect(int row_index, const Row_Progress& progress);
  void Show_Ready_Count();
};
