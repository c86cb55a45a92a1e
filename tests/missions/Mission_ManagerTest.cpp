// The missions panel of the game's own garage, with a small mission record
// put in place of the real one: how each row reads its counter, what a
// collect pays and where the row goes next, the buttons and their rows, a
// used-up list, and the layout of the rows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "garage/Garage_Fixture.h"
#include "garage/Garage_UI_Canvas.h"
#include "missions/Mission_Manager.h"
#include "missions/Mission_SO_Base_Class.h"
#include "missions/Reward_Panel_Base_Class.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "support/Temp_Folder.h"
#include "support/Trace_Lines.h"

namespace {

namespace fs = std::filesystem;
using platform::SceneObject;

const char* const Step_Keys[] = {"Time_Mission_Index", "Level_Mission_Index", "Unstopped_Play_Index",
                                 "Kilometer_Mission_Index", "Parking_Mission_Index"};

Mission_Base_Class entry(const std::string& info, int diamonds, int dollars, int target) {
  return {info, diamonds, dollars, target};
}

class Missions : public garage_test::Garage_Fixture {
 protected:
  Missions() {
    // The garage's mission list reads the cached record, so this one stands
    // in for the real record's content: two entries a row, each with its
    // own prizes, and a car-mission list that must never show.
    auto& r = *engine.resources().record<Mission_SO_Base_Class>(Mission_SO_Base_Class::Path);
    r.TimeMissions = {entry("Play 5 min", 1, 50, 5), entry("Play 6 min", 0, 60, 6)};
    r.LevelMissions = {entry("Park 3 in time", 0, 70, 3), entry("Park 4 in time", 2, 0, 4)};
    r.UnStoppedPlayMissions = {entry("3 in a row", 3, 0, 3), entry("5 in a row", 0, 90, 5)};
    r.CarMissions = {entry("Own 2 cars", 9, 900, 1), entry("Own 3 cars", 9, 900, 1)};
    r.KilometerMissions = {entry("Drive 3 km", 0, 0, 3), entry("Drive 4 km", 1, 10, 4)};
    r.ParkingMissions = {entry("Park 5 times", 4, 40, 5), entry("Park 6 times", 5, 55, 6)};
  }
  void open_panel() {
    open();
    tap("Missions_Button");
    frames(20);  // the board's pop
  }
  // Every counter at its row's first target.
  void first_targets_reached() {
    store.set_float("Elapsed_Time", 300.0f);
    store.set_int("Succedded_Park_in_Time", 3);
    store.set_int("Unstopped_Play_count", 3);
    store.set_float("Travel_Distance", 3000.0f);
    store.set_int("Succedded_Park", 5);
  }

  Mission_Manager& missions() const { return *menu().MissionManager; }
  Reward_Panel_Base_Class& row(int r) const { return *missions().Mission_Panel_List.at(static_cast<std::size_t>(r)); }
  platform::Button& collect(int r) const { return *row(r).Collect_Button; }
  // What the missions button's badge says: "" while it is hidden.
  std::string badge() const {
    const SceneObject& b = *menu().Missions_Button->object().find_child(Mission_Manager::Ready_Badge);
    return b.active_self() ? b.get_component_in_children<platform::Text>()->text : "";
  }
  std::vector<int> steps() const {
    std::vector<int> out;
    for (const char* key : Step_Keys) out.push_back(store.get_int(key));
    return out;
  }
};

TEST_F(Missions, EachRowReadsItsCounterAgainstItsTarget) {
  struct Case {
    const char* key;
    bool is_float;
    float value;
    int row;
    const char* progress;
    float fill;
  };
  const Case cases[] = {
      // in the units of the mission's text, cut towards zero: never the
      // target before the bar is full
      {"Elapsed_Time", true, 299.9f, 0, "4 / 5 min", 299.9f / 300.0f},
      {"Elapsed_Time", true, 300.0f, 0, "5 / 5 min", 1.0f},
      {"Elapsed_Time", true, 4000.0f, 0, "66 / 5 min", 1.0f},
      {"Succedded_Park_in_Time", false, 2, 1, "2 / 3", 2.0f / 3.0f},
      {"Unstopped_Play_count", false, 3, 2, "3 / 3", 1.0f},
      {"Travel_Distance", true, 812.7f, 3, "0.8 / 3 km", 812.7f / 3000.0f},
      {"Travel_Distance", true, 2999.9f, 3, "2.9 / 3 km", 2999.9f / 3000.0f},
      {"Succedded_Park", false, 0, 4, "0 / 5", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
    if (c.is_float)
      store.set_float(c.key, c.value);
    else
      store.set_int(c.key, static_cast<int>(c.value));
    open();
    const Reward_Panel_Base_Class& r = row(c.row);
    EXPECT_EQ(r.Info_Progress_Text->text, c.progress);
    EXPECT_NEAR(r.Progress_Image->fill_amount, c.fill, 1e-5f);
    EXPECT_EQ(r.Progress_Image->sprite, "Career");
    EXPECT_EQ(r.Collect_Button->interactable(), c.fill >= 1.0f);
  }
}

TEST_F(Missions, LongMissionsReadInHoursAndWholeKilometres) {
  open();
  struct Case {
    int row;
    Mission_Base_Class entry;
    long long counter;  // seconds, metres or a count
    const char* progress;
  };
  const Case cases[] = {
      {0, entry("Play for 45 minutes", 0, 0, 45), 2699, "44 / 45 min"},
      {0, entry("Play for 2 hours", 0, 0, 120), 5040, "1.4 / 2 h"},
      {0, entry("Play for 2 hours", 0, 0, 120), 7199, "1.9 / 2 h"},
      {3, entry("Drive 15 km", 0, 0, 15), 14999, "14.9 / 15 km"},
      {3, entry("Drive 1 000 km", 0, 0, 1000), 812345, "812 / 1 000 km"},
      {3, entry("Drive 20 000 km", 0, 0, 20000), 19999999, "19 999 / 20 000 km"},
      {4, entry("Park 50000 times", 0, 0, 50000), 12000, "12000 / 50000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    const Mission_Manager::Row_Kind& kind = Mission_Manager::Row_Kinds[static_cast<std::size_t>(c.row)];
    Mission_Manager::Row_Progress p;
    p.entry = &c.entry;
    p.value = c.counter;
    p.target = static_cast<long long>(c.entry.progress) * kind.unit;
    EXPECT_EQ(missions().Progress_Text(c.row, p), c.progress);
  }
}

TEST_F(Missions, RowsShowTheirOwnListsAndNeverTheCarMissions) {
  open();
  const std::vector<std::string> texts{"Play 5 min", "Park 3 in time", "3 in a row", "Drive 3 km", "Park 5 times"};
  const std::vector<std::pair<std::string, std::string>> prizes{{"1", "50"}, {"0", "70"}, {"3", "0"}, {"0", "0"},
                                                                {"4", "40"}};
  for (int r = 0; r < Mission_Manager::Row_Count; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    EXPECT_EQ(row(r).Info_Text->text, texts[static_cast<std::size_t>(r)]);
    EXPECT_EQ(row(r).Diamond_Text->text, prizes[static_cast<std::size_t>(r)].first);
    EXPECT_EQ(row(r).Coin_Text->text, prizes[static_cast<std::size_t>(r)].second);
  }
  for (const auto* text : menu().Mission_Panel->get_components_in_children<platform::Text>(true))
    EXPECT_EQ(text->text.find("cars"), std::string::npos) << text->object().name();
}

TEST_F(Missions, CollectingPaysTheShownPrizesOnceAndMovesTheRowOn) {
  first_targets_reached();
  store.set_int("Dollar_Count", 1000);
  store.set_int("Diamond_Count", 7);
  const fs::path trace = folder.path() / "trace.jsonl";
  platform::Trace::open(trace.string());
  open_panel();
  struct Case {
    int row;
    int diamonds, dollars;  // the prizes of the row's first entry
    const char* next_info;
    const char* next_progress;
  };
  // Row 1 pays dollars only, row 2 diamonds only, row 3 nothing at all.
  const Case cases[] = {{0, 1, 50, "Play 6 min", "5 / 6 min"},
                        {1, 0, 70, "Park 4 in time", "3 / 4"},
                        {2, 3, 0, "5 in a row", "3 / 5"},
                        {3, 0, 0, "Drive 4 km", "3.0 / 4 km"},
                        {4, 4, 40, "Park 6 times", "5 / 6"}};
  int dollars = 1000, diamonds = 7;
  int ready = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    EXPECT_EQ(badge(), std::to_string(ready--));
    EXPECT_EQ(row(c.row).Diamond_Text->text, std::to_string(c.diamonds));
    EXPECT_EQ(row(c.row).Coin_Text->text, std::to_string(c.dollars));
    tap(Reward_Panel_Base_Class::Collect_Button_Name + std::to_string(c.row));
    dollars += c.dollars;
    diamonds += c.diamonds;
    EXPECT_EQ(store.get_int("Dollar_Count"), dollars);
    EXPECT_EQ(store.get_int("Diamond_Count"), diamonds);
    EXPECT_EQ(menu().Dollar_Text->text, std::to_string(dollars));
    EXPECT_EQ(menu().Diamond_Text->text, std::to_string(diamonds));
    EXPECT_EQ(store.get_int(Step_Keys[c.row]), 1);
    // The next entry shows at once; its bar is not full, and the button is
    // off until the next visit.
    EXPECT_EQ(row(c.row).Info_Text->text, c.next_info);
    EXPECT_EQ(row(c.row).Info_Progress_Text->text, c.next_progress);
    EXPECT_FALSE(collect(c.row).interactable());
    tap(Reward_Panel_Base_Class::Collect_Button_Name + std::to_string(c.row));
    EXPECT_EQ(store.get_int(Step_Keys[c.row]), 1);
  }
  EXPECT_EQ(badge(), "") << "nothing left to collect";
  // What was paid is on disk.
  platform::PreferenceStore saved(folder.path() / "save", platform::StoreAccess::read_only);
  EXPECT_EQ(saved.get_int("Dollar_Count"), dollars);
  EXPECT_EQ(saved.get_int("Diamond_Count"), diamonds);
  EXPECT_EQ(saved.get_int("Parking_Mission_Index"), 1);

  platform::Trace::close();
  const auto lines = test::trace_events(trace, "mission_collect");
  ASSERT_EQ(lines.size(), 5u);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_EQ(lines[k]["row"], cases[k].row);
    EXPECT_EQ(lines[k]["step"], 0);
    EXPECT_EQ(lines[k]["diamonds"], cases[k].diamonds);
    EXPECT_EQ(lines[k]["dollars"], cases[k].dollars);
  }
}

TEST_F(Missions, ARowPastItsNextTargetWaitsForTheNextVisit) {
  store.set_int("Succedded_Park", 50);
  open_panel();
  tap("Mission__Collect_Button_4");
  EXPECT_EQ(store.get_int("Parking_Mission_Index"), 1);
  EXPECT_EQ(row(4).Info_Progress_Text->text, "50 / 6");
  EXPECT_FLOAT_EQ(row(4).Progress_Image->fill_amount, 1.0f);
  EXPECT_FALSE(collect(4).interactable());
  tap("Mission__Collect_Button_4");
  EXPECT_EQ(store.get_int("Parking_Mission_Index"), 1);
  EXPECT_EQ(store.get_int("Dollar_Count"), 100 + 40);

  open_panel();
  EXPECT_TRUE(collect(4).interactable());
  tap("Mission__Collect_Button_4");
  EXPECT_EQ(store.get_int("Parking_Mission_Index"), 2);
  EXPECT_EQ(store.get_int("Dollar_Count"), 100 + 40 + 55);
}

TEST_F(Missions, EachCollectButtonCollectsItsOwnRowEvenWithAnotherFingerDown) {
  first_targets_reached();
  open_panel();
  for (int r = 0; r < Mission_Manager::Row_Count; ++r)
    EXPECT_EQ(collect(r).object().name(), "Mission__Collect_Button_" + std::to_string(r));
  // A finger on row 3, then another on row 1, which is now the selected
  // control; the first finger lifts: row 3 is collected, not row 1.
  const auto three = *engine.input().locate_control("Mission__Collect_Button_3");
  const auto one = *engine.input().locate_control("Mission__Collect_Button_1");
  engine.input().touch_down(1, three);
  frames(1);
  engine.input().touch_down(2, one);
  frames(1);
  engine.input().touch_up(1);
  frames(1);
  EXPECT_EQ(steps(), (std::vector<int>{0, 0, 0, 1, 0}));
  engine.input().touch_up(2);
  frames(1);
  EXPECT_EQ(steps(), (std::vector<int>{0, 1, 0, 1, 0}));
  for (int r : {4, 0, 2}) tap("Mission__Collect_Button_" + std::to_string(r));
  EXPECT_EQ(steps(), (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST_F(Missions, AUsedUpListSaysSoAndCannotBeCollected) {
  store.set_int("Kilometer_Mission_Index", 2);  // past both entries
  store.set_float("Travel_Distance", 9000.0f);
  store.set_int("Time_Mission_Index", 2);
  store.set_float("Elapsed_Time", 3.0e9f);
  open_panel();
  const Reward_Panel_Base_Class& r = row(3);
  EXPECT_EQ(r.Info_Text->text, Mission_Manager::Used_Up_Info);
  // In the unit of the list's last mission, never the bare counter.
  EXPECT_EQ(r.Info_Progress_Text->text, "9.0 km");
  EXPECT_EQ(row(0).Info_Progress_Text->text, "50000000 min");
  EXPECT_FLOAT_EQ(r.Progress_Image->fill_amount, 1.0f);
  EXPECT_FALSE(collect(3).interactable());
  missions().Update_Row(3);
  EXPECT_EQ(store.get_int("Kilometer_Mission_Index"), 2);
  EXPECT_EQ(store.get_int("Dollar_Count"), 100);
}

TEST_F(Missions, RowsStackDownThePanelWithTheirPiecesAtFixedPlacesAndTheExitOnTop) {
  open();
  SceneObject& panel = *menu().Mission_Panel;
  for (int r = 0; r < Mission_Manager::Row_Count; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    SceneObject& obj = row(r).object();
    EXPECT_EQ(obj.parent(), &panel);
    const auto at = platform::UiRect::of(obj).anchored_position();
    EXPECT_FLOAT_EQ(at.x, 150.0f);
    EXPECT_FLOAT_EQ(at.y, missions().Y_Poses[static_cast<std::size_t>(r)]);
    const std::string n = std::to_string(r);
    for (const auto& [name, x] : {std::pair{"Mission_Reward_Panel_" + n, 207.0f},
                                  std::pair{"Mission__Collect_Button_" + n, 569.0f},
                                  std::pair{"Mission_Info_Panel_" + n, -425.0f}}) {
      SceneObject* piece = obj.find_child(name);
      ASSERT_NE(piece, nullptr) << name;
      EXPECT_EQ(platform::UiRect::of(*piece).anchored_position(), platform::Vec2(x, 0.0f)) << name;
    }
  }
  EXPECT_EQ(missions().Y_Poses, (std::vector<float>{260, 130, 0, -130, -260}));
  EXPECT_EQ(panel.children().back().get(), &menu().Mission_exit_button->object());
}

}  // namespace
