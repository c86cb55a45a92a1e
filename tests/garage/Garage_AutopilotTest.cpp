// The autopilot in the game's own garage: which car it goes for, and a visit
// played through its taps from the garage opening to the card scene.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "garage/Garage_Autopilot.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/store/PreferenceStore.h"
#include "support/Temp_Folder.h"

namespace {

class Garage_Autopilot_Test : public ::testing::Test {
 protected:
  Garage_Autopilot_Test() {
    store.open(folder.path() / "save");
    Save_Manager::Set_Save_System(engine);
    engine.input().set_screen_size({2340.0f, 1080.0f});
    engine.set_scene_builder("Card_Scene_1", [](platform::Scene&) {});
    engine.launch_options().autopilot = true;
  }
  Garage_Autopilot& autopilot() const {
    return *engine.scene().find("Garage_Autopilot")->get_component<Garage_Autopilot>();
  }
  // Runs the garage until the autopilot has pressed PLAY (or the time is up).
  void visit(int max_frames = 60 * 20) {
    ASSERT_TRUE(engine.load_scene_now("Garage"));
    for (int i = 0; i < max_frames && engine.scene().name() == "Garage"; ++i) engine.step(1.0f / 60);
  }

  test::Temp_Folder folder;
  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content"}};
  platform::PreferenceStore& store = engine.store();
};

TEST_F(Garage_Autopilot_Test, GoesForTheCheapestCarWhosePriceIsBelowTheBalance) {
  // Prices: car 1 900, car 2 2000, car 3 3500 dollars; car 4 60 diamonds.
  struct Case {
    int dollars, diamonds;
    std::vector<int> owned;
    int car;
  };
  for (const Case& c : {Case{901, 0, {}, 1}, Case{900, 0, {}, 0}, Case{5000, 0, {1}, 2}, Case{2500, 100, {1}, 2},
                        Case{100, 61, {1, 2}, 4}, Case{100, 60, {}, 0}}) {
    SCOPED_TRACE(std::to_string(c.dollars) + " dollars, " + std::to_string(c.diamonds) + " diamonds");
    store.set_int("Dollar_Count", c.dollars);
    store.set_int("Diamond_Count", c.diamonds);
    for (int car = 1; car < 8; ++car) store.set_int(Save_Keys::Car_Owned(car), 0);
    for (int car : c.owned) store.set_int(Save_Keys::Car_Owned(car), 1);
    ASSERT_TRUE(engine.load_scene_now("Garage"));
    engine.step(1.0f / 60);
    EXPECT_EQ(autopilot().Choose_Car(), c.car);
  }
  // Nothing to buy: one of the cars it owns, each in its turn.
  store.set_int("Dollar_Count", 0);
  store.set_int(Save_Keys::Car_Owned(2), 1);
  std::set<int> chosen;
  for (int i = 0; i < 40; ++i) chosen.insert(autopilot().Choose_Car());
  EXPECT_EQ(chosen, (std::set<int>{0, 2}));
}

TEST_F(Garage_Autopilot_Test, BuysTheCarByTapsChoosesItAndPressesPlay) {
  store.set_int("Dollar_Count", 5000);
  visit();
  EXPECT_EQ(engine.scene().name(), "Card_Scene_1");
  EXPECT_EQ(store.get_int("Car_2"), 1);
  EXPECT_EQ(store.get_int("Dollar_Count"), 5000 - 900);
  EXPECT_EQ(store.get_int("Selected_Car_Index"), 1);
  // The next visit buys the next car.
  visit();
  EXPECT_EQ(store.get_int("Car_3"), 1);
  EXPECT_EQ(store.get_int("Dollar_Count"), 5000 - 900 - 2000);
  EXPECT_EQ(store.get_int("Selected_Car_Index"), 2);
}

TEST_F(Garage_Autopilot_Test, CollectsEveryFullMissionRowBeforeItPressesPlay) {
  // Rows 0, 3 and 4 are full; the parkings row also reaches its second
  // target, which waits for the next visit.
  store.set_float("Elapsed_Time", 400.0f);
  store.set_float("Travel_Distance", 2500.0f);
  store.set_int("Succedded_Park", 12);
  visit();
  EXPECT_EQ(engine.scene().name(), "Card_Scene_1");
  const auto steps = [&] {
    std::vector<int> out;
    for (const char* key : {"Time_Mission_Index", "Level_Mission_Index", "Unstopped_Play_Index",
                            "Kilometer_Mission_Index", "Parking_Mission_Index"})
      out.push_back(store.get_int(key));
    return out;
  };
  EXPECT_EQ(steps(), (std::vector<int>{1, 0, 0, 1, 1}));
  EXPECT_EQ(store.get_int("Dollar_Count"), 100 + 3 * 50) << "three first missions' prizes, and no car bought";
  EXPECT_EQ(store.get_int("Diamond_Count"), 3);
  visit();
  EXPECT_EQ(steps(), (std::vector<int>{1, 0, 0, 1, 2}));
}

TEST_F(Garage_Autopilot_Test, DoesNothingWithoutTheCommandLinesAutopilot) {
  engine.launch_options().autopilot = false;
  store.set_int("Dollar_Count", 5000);
  visit(60 * 5);
  EXPECT_EQ(engine.scene().name(), "Garage");
  EXPECT_EQ(store.get_int("Car_2"), 0);
}

}  // namespace
