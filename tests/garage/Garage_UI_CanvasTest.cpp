// The garage menu in the game's own garage scene, used through taps: the
// balances, the purchase control and its rule, what a purchase and a
// refusal sound and say, Play and its hint for a locked car, the panels,
// the side options and the clock after a paused drive.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "garage/Car_Platform.h"
#include "garage/Car_Prices_SO_Base_Class.h"
#include "garage/Garage_Canvas.h"
#include "garage/Garage_Fixture.h"
#include "garage/Garage_UI_Canvas.h"
#include "missions/Mission_Manager.h"
#include "persistence/Save_Manager.h"
#include "persistence/Sound_Option.h"
#include "platform/audio/UiSounds.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/Temp_Folder.h"
#include "support/Trace_Lines.h"

namespace {

namespace fs = std::filesystem;

// The trace so far; reading closes it.
std::vector<nlohmann::json> events(const fs::path& file, const std::string& event) {
  // The trace is closed before its lines are read, so a test calls this once its taps are done and
  // needs open_trace() again for further events.
  platform::Trace::close();
  return test::trace_events(file, event);
}

class Garage_Menu : public garage_test::Garage_Fixture {
 protected:
  // A step of the showcase and the slide after it.
  void step_to(int car) {
    while (showcase().current_car_index < car) tap("Change_Car_Right");
    while (showcase().current_car_index > car) tap("Change_Car_Left");
    frames(30);
  }

  Garage_Canvas& showcase() const { return *menu().GarageCanvas; }
  std::string price() const { return menu().Purchase_Cost->text; }
  std::string purchase_sprite() const { return menu().Purchase_Button->image()->sprite; }
  int saved_int(const std::string& key) const {
    return platform::PreferenceStore(folder.path() / "save", platform::StoreAccess::read_only).get_int(key, -12345);
  }
  fs::path open_trace() {
    const fs::path file = folder.path() / "trace.jsonl";
    platform::Trace::open(file.string());
    return file;
  }
  // The clips the UI plays now.
  std::set<std::string> sounding() {
    std::set<std::string> out;
    for (const auto& v : platform::UiSounds::of(engine).voices()) out.insert(v.clip);
    return out;
  }
  // What a notice of the menu says: "" while it is hidden.
  static std::string notice(const platform::Ref<platform::SceneObject>& n) {
    if (!n || !n->active_in_hierarchy()) return "";
    return n->get_component_in_children<platform::Text>()->text;
  }
};

TEST_F(Garage_Menu, FindsItsPartsByNameAndAddsItsHelpers) {
  open();
  Garage_UI_Canvas& m = menu();
  EXPECT_EQ(m.object().name(), "Main_Canvas");
  EXPECT_EQ(&m.GarageCanvas->object(), engine.scene().find("BackGround_Canvas"));
  EXPECT_EQ(m.Cars.get(), engine.scene().find("Cars"));
  EXPECT_EQ(m.saveManager->object().name(), "Main_Canvas");
  EXPECT_EQ(m.MissionManager.get(), m.object().get_component<Mission_Manager>());
  for (const auto* button : {m.Play_Button.get(), m.Missions_Button.get(), m.Purchase_Button.get(),
                             m.Horizontal_Wheel_Button.get(), m.Horizontal_Arrow_Button.get(),
                             m.Mission_exit_button.get()})
    EXPECT_NE(button, nullptr);
  EXPECT_EQ(m.Play_Button->object().name(), "Play_Button");
  EXPECT_EQ(m.Dollar_Text->object().name(), "Dollar");
  EXPECT_EQ(m.Diamond_Text->object().name(), "Diamond");
  EXPECT_EQ(m.Purchase_Cost->object().name(), "Purchase_Cost");
  EXPECT_EQ(m.Mission_Panel->name(), "Mission_Panel");
  EXPECT_EQ(m.Settings_Panel->name(), "Settings_Panel");
  // Nothing was stored beforehand, so these are the balances a new player starts with.
  EXPECT_EQ(m.Dollar_Text->text, "100");
  EXPECT_EQ(m.Diamond_Text->text, "0");
  // The first car is owned: the control shows the tick and cannot be pressed.
  EXPECT_TRUE(m.Current_Car_Purchased);
  EXPECT_EQ(purchase_sprite(), "tick");
  EXPECT_EQ(price(), "");
  EXPECT_FALSE(m.Purchase_Button->interactable());
}

TEST_F(Garage_Menu, EveryStepShowsTheOfferOfTheCarOnShowWithOneListener) {
  open();
  // The expected offers come from the same record the game loads, so a price changed in the
  // content does not break this test.
  const auto prices = engine.resources().record<Car_Prices_SO_Base_Class>(Car_Prices_SO_Base_Class::Path);
  const int cars = static_cast<int>(showcase().All_Avaible_Cars.size());
  for (int car = 1; car < cars; ++car) {
    SCOPED_TRACE("car " + std::to_string(car));
    step_to(car);
    const auto offer = prices->Offer_For(car);
    EXPECT_FALSE(menu().Current_Car_Purchased);
    EXPECT_EQ(purchase_sprite(), offer.is_diamond ? "Diamond_Purchase" : "Dollar_Purchase");
    EXPECT_EQ(price(), std::to_string(offer.cost));
    EXPECT_TRUE(menu().Purchase_Button->interactable());
    // The button is reused for car after car. A listener left over from an earlier car would make
    // one press act twice, so the count must stay at one however many steps were taken.
    EXPECT_EQ(menu().Purchase_Button->listener_count(), 1);
  }
  step_to(0);
  EXPECT_EQ(purchase_sprite(), "tick");
}

TEST_F(Garage_Menu, ABalanceEqualToThePriceIsRefusedAndOneMoreBuysTheCar) {
  struct Case {
    int car;
    const char* balance_key;
    int balance;
    bool bought;
  };
  // Car 1 costs 900 dollars, car 4 60 diamonds.
  for (const Case c : {Case{1, "Dollar_Count", 900, false}, Case{1, "Dollar_Count", 901, true},
                       Case{4, "Diamond_Count", 60, false}, Case{4, "Diamond_Count", 61, true}}) {
    SCOPED_TRACE(std::string(c.balance_key) + " " + std::to_string(c.balance));
    store.set_int(c.balance_key, c.balance);
    const auto trace = open_trace();
    Install_Ui_Sounds(engine);
    open();
    step_to(c.car);
    const auto prices = engine.resources().record<Car_Prices_SO_Base_Class>(Car_Prices_SO_Base_Class::Path);
    const int cost = prices->Offer_For(c.car).cost;
    EXPECT_EQ(menu().Purchase_Cost->color.a < 1.0f, !c.bought) << "a price the balance does not cover shows faded";
    tap("Purchase_Button");
    const std::string owned_key = "Car_" + std::to_string(c.car + 1);
    EXPECT_EQ(store.get_int(owned_key), c.bought ? 1 : 0);
    EXPECT_EQ(store.get_int(c.balance_key), c.bought ? c.balance - cost : c.balance);
    const auto* label = std::string(c.balance_key) == "Dollar_Count" ? menu().Dollar_Text.get() : menu().Diamond_Text.get();
    EXPECT_EQ(label->text, std::to_string(store.get_int(c.balance_key)));
    EXPECT_EQ(menu().Current_Car_Purchased, c.bought);
    EXPECT_EQ(purchase_sprite(), c.bought ? "tick" : (c.car == 4 ? "Diamond_Purchase" : "Dollar_Purchase"));
    EXPECT_EQ(menu().Purchase_Button->interactable(), !c.bought);
    EXPECT_TRUE(sounding().count(Click_Sound));
    EXPECT_EQ(sounding().count(Garage_UI_Canvas::Purchase_Sound), c.bought ? 1u : 0u);
    EXPECT_EQ(sounding().count(Garage_UI_Canvas::Refused_Sound), c.bought ? 0u : 1u);
    EXPECT_EQ(notice(menu().purchase_message),
              c.bought ? "" : (c.car == 4 ? "Not enough diamonds" : "Not enough dollars"));
    if (c.bought) {
      // The payment and the car reach the disk together.
      EXPECT_EQ(saved_int(owned_key), 1);
      EXPECT_EQ(saved_int(c.balance_key), c.balance - cost);
      EXPECT_EQ(engine.input().locate_control("Purchase_Button").has_value(), true);
      tap("Purchase_Button");
      EXPECT_EQ(store.get_int(c.balance_key), c.balance - cost) << "a second press buys nothing";
    }
    const auto purchases = events(trace, "purchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["car"], c.car);
    EXPECT_EQ(purchases[0]["currency"], c.car == 4 ? "diamonds" : "dollars");
    EXPECT_EQ(purchases[0]["cost"], cost);
    EXPECT_EQ(purchases[0]["ok"], c.bought);
    store.set_int(owned_key, 0);
  }
}

TEST_F(Garage_Menu, ARefusalGoesAfterAFewSecondsOrWithAStepToAnotherCar) {
  open();
  step_to(1);
  tap("Purchase_Button");
  EXPECT_EQ(notice(menu().purchase_message), "Not enough dollars");
  frames(static_cast<int>(Garage_UI_Canvas::Message_Seconds * 60) - 10);
  EXPECT_EQ(notice(menu().purchase_message), "Not enough dollars");
  frames(12);
  EXPECT_EQ(notice(menu().purchase_message), "");
  tap("Purchase_Button");
  step_to(2);
  EXPECT_EQ(notice(menu().purchase_message), "");
}

TEST_F(Garage_Menu, WhileTheCarOnShowIsLockedPlayIsDimmedAndSaysWhichCarItDrives) {
  store.set_int("Car_3", 1);
  store.set_int("Selected_Car_Index", 2);
  open();
  auto play_color = [&] { return menu().Play_Button->image()->color; };
  EXPECT_EQ(notice(menu().play_hint), "") << "the car on show is owned";
  EXPECT_EQ(play_color(), platform::Color(1.0f));
  step_to(1);
  EXPECT_EQ(notice(menu().play_hint), "Not yours yet:\nPLAY drives your RANGER");
  EXPECT_EQ(play_color(), Garage_UI_Canvas::Locked_Play_Color);
  EXPECT_TRUE(menu().Play_Button->interactable()) << "PLAY still plays, with the earlier car";
  step_to(2);
  EXPECT_EQ(notice(menu().play_hint), "");
  EXPECT_EQ(play_color(), platform::Color(1.0f));
}

TEST_F(Garage_Menu, WithTheSoundOptionOffNoPressMakesASound) {
  store.set_int("is_Volume_On", 0);
  Install_Ui_Sounds(engine);
  open();
  step_to(1);
  tap("Purchase_Button");
  EXPECT_EQ(notice(menu().purchase_message), "Not enough dollars");
  EXPECT_TRUE(sounding().empty());
  store.set_int("is_Volume_On", 1);
  tap("Purchase_Button");
  EXPECT_EQ(sounding(), (std::set<std::string>{Click_Sound, Garage_UI_Canvas::Refused_Sound}));
}

TEST_F(Garage_Menu, ACarPricedZeroAndZeroIsSoldForZeroDiamondsOnlyWhileTheBalanceIsAboveZero) {
  // The menu reads this same record object, so prices changed here before open() are the ones it
  // offers. The engine belongs to this test, and the change ends with it.
  auto prices = engine.resources().record<Car_Prices_SO_Base_Class>(Car_Prices_SO_Base_Class::Path);
  prices->CashCost.at(2) = 0;
  prices->DiamondCost.at(2) = 0;
  open();
  step_to(2);
  EXPECT_EQ(purchase_sprite(), "Diamond_Purchase");
  EXPECT_EQ(price(), "0");
  tap("Purchase_Button");
  EXPECT_EQ(store.get_int("Car_3"), 0) << "0 diamonds is not above 0";
  // The garage is not reloaded: the second press succeeds because the balance is read from the
  // store at the moment of the press. With 1 above 0 the car is sold, and paying 0 leaves the 1 in
  // place.
  store.set_int("Diamond_Count", 1);
  tap("Purchase_Button");
  EXPECT_EQ(store.get_int("Car_3"), 1);
  EXPECT_EQ(store.get_int("Diamond_Count"), 1);
}

TEST_F(Garage_Menu, PlayChoosesTheCarOnShowOnlyWhenItIsOwnedAndOpensTheCardScene) {
  struct Case {
    bool owned;
    int selected;
  };
  for (const Case c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.owned ? "owned" : "for sale");
    store.set_int("Car_2", c.owned ? 1 : 0);
    store.set_int("Selected_Car_Index", 0);
    // Starts above zero so that the reset by Play can be seen.
    store.set_int("Unstopped_Play_count", 4);
    open();
    step_to(1);
    tap("Play_Button");
    EXPECT_EQ(engine.scene().name(), "Card_Scene_1");
    EXPECT_EQ(store.get_int("Selected_Car_Index"), c.selected);
    EXPECT_EQ(store.get_int("Unstopped_Play_count"), 0);
    EXPECT_EQ(saved_int("Selected_Car_Index"), c.selected) << "flushed with the count";
  }
}

TEST_F(Garage_Menu, TheClockRunsAgainWhenTheGarageOpensAfterAPausedDrive) {
  engine.set_time_scale(0.0f);
  open();
  EXPECT_EQ(engine.time_scale(), 1.0f);
  tap("Change_Car_Right");
  frames(40);
  // The comparison is exact, so the slide must end on the showcase position itself and not merely
  // near it. With the time scale still at 0 the car would not have moved at all.
  EXPECT_EQ(showcase().All_Avaible_Cars[1]->object().transform().position(), showcase().Showcase_pos)
      << "slides run on game time";
}

TEST_F(Garage_Menu, TheSideOptionShowsTheStoredLayoutAndTwoPressesReturnToIt) {
  struct Case {
    int wheel, left;
  };
  // Both steering kinds with both sides. For wheel 1 and left 0, the wheel button starts as
  // "right_Button", the first press stores left 1, and the second stores 0 and brings the first
  // sprite back.
  for (const Case c : {Case{1, 0}, Case{1, 1}, Case{0, 0}, Case{0, 1}}) {
    SCOPED_TRACE("wheel " + std::to_string(c.wheel) + " left " + std::to_string(c.left));
    store.set_int("controller_wheel", c.wheel);
    store.set_int("Controller_Left", c.left);
    open();
    const char* shown = c.wheel ? "Horizontal_Wheel_Button" : "Horizontal_Arrow_Button";
    const char* hidden = c.wheel ? "Horizontal_Arrow_Button" : "Horizontal_Wheel_Button";
    EXPECT_FALSE(engine.input().locate_control(hidden).has_value());
    auto& image = *engine.scene().find(shown)->get_component<platform::Image>();
    const std::string first = c.left ? "left_Button" : "right_Button";
    EXPECT_EQ(image.sprite_name(), first);
    tap(shown);
    EXPECT_EQ(store.get_int("Controller_Left"), 1 - c.left);
    EXPECT_NE(image.sprite_name(), first);
    tap(shown);
    EXPECT_EQ(store.get_int("Controller_Left"), c.left);
    EXPECT_EQ(image.sprite_name(), first);
    EXPECT_EQ(store.get_int("controller_wheel"), c.wheel) << "the side option leaves the steering kind";
  }
}

TEST_F(Garage_Menu, TheMissionsAndSettingsButtonsOpenTheirPanelsAndTheirExitsCloseThem) {
  open();
  for (const auto& [open_control, panel, close_control] :
       {std::tuple{"Missions_Button", "Mission_Panel", "Mission_Exit_Button"},
        std::tuple{"Settings_Button", "Settings_Panel", "Settings_Close"}}) {
    SCOPED_TRACE(panel);
    platform::SceneObject* obj = engine.scene().find_including_inactive(panel);
    ASSERT_NE(obj, nullptr);
    EXPECT_FALSE(obj->active_self());
    tap(open_control);
    EXPECT_TRUE(obj->active_self());
    tap("Play_Button");
    EXPECT_EQ(engine.scene().name(), "Garage") << "the panel covers the garage";
    tap(close_control);
    EXPECT_FALSE(obj->active_self());
  }
  // A layout chosen in the garage is stored and shown by the side option.
  tap("Settings_Button");
  tap("Tab_Controls");
  tap("LeftArrowButton");
  EXPECT_EQ(store.get_int("controller_wheel"), 0);
  EXPECT_EQ(store.get_int("Controller_Left"), 1);
  tap("Settings_Close");
  EXPECT_TRUE(engine.input().locate_control("Horizontal_Arrow_Button").has_value());
  EXPECT_EQ(engine.scene().find("Horizontal_Arrow_Button")->get_component<platform::Image>()->sprite_name(),
            "left_Button");
}

}  // namespace
