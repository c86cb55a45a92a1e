// The autopilot's hand in the menus: it taps a card (or the garage button
// when it can buy a car), the packet, and TRY AGAIN or GARAGE through
// fingers on the controls, also while the clock is stopped.
#include <gtest/gtest.h>

#include "Cards_Fixture.h"
#include "cards/Level_Manager.h"
#include "cards/Menu_Autopilot.h"
#include "persistence/Save_Manager.h"
#include "session/Vexa_SceneManager.h"

namespace {

using cards_test::Cards_Fixture;

class Menu_Hand : public Cards_Fixture {
 protected:
  Menu_Hand() {
    engine.launch_options().autopilot = true;
    Menu_Autopilot::Play_Menus(engine);
    store.set_int(Save_Keys::is_Tutorial_played_new, 1);
  }
};

TEST_F(Menu_Hand, PicksACardByChanceThenCollectsTheRewardsBackToTheCards) {
  engine.set_scene_builder("Map", [](platform::Scene&) {});
  store.set_int(Save_Keys::Card_Count(1), 1);
  store.set_int(Save_Keys::Card_Count(3), 4);
  const auto trace = open_trace();
  ASSERT_TRUE(engine.load_scene_now("Card_Scene_1"));
  EXPECT_EQ(next_scene(), "Map");
  const auto picks = events("card_pick");
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(store.get_int(Save_Keys::Selected_Level_Difficulty), picks[0]["level"].get<int>());

  open_trace();
  store.set_int(Save_Keys::Level_Index, 1);
  ASSERT_TRUE(engine.load_scene_now("Win_Scene"));
  EXPECT_EQ(next_scene(900), "Card_Scene_1");
  EXPECT_EQ(events("reward").size(), store.get_int(Save_Keys::Selected_Level_Difficulty) == 1 ? 2u : 3u);
}

TEST_F(Menu_Hand, GoesToTheGarageFromTheCardsOnlyWithTheMoneyForACarItHasNotGot) {
  engine.set_scene_builder("Map", [](platform::Scene&) {});
  engine.set_scene_builder("Garage", [](platform::Scene&) {});
  Save_Manager::Set_Save_System(engine);
  store.set_int(Save_Keys::Dollar_Count, 900);  // the second car costs 900: not above it
  ASSERT_TRUE(engine.load_scene_now("Card_Scene_1"));
  EXPECT_EQ(next_scene(), "Map");

  store.set_int(Save_Keys::Dollar_Count, 901);
  open_trace();
  ASSERT_TRUE(engine.load_scene_now("Card_Scene_1"));
  EXPECT_EQ(next_scene(), "Garage");
  EXPECT_TRUE(events("card_pick").empty());
}

TEST_F(Menu_Hand, TriesALostLevelAgainOnceWhileTheClockIsStoppedThenGoesToTheGarage) {
  engine.set_scene_builder("Garage", [](platform::Scene&) {});
  store.set_int(Save_Keys::Selected_Level_Difficulty, 2);
  ASSERT_TRUE(engine.load_scene_now("Map"));
  frames(5);
  const int index = Vexa_SceneManager::Instance(engine.scene()).selected_level_index;
  Vexa_SceneManager::Instance(engine.scene()).Level_Loss();
  ASSERT_EQ(engine.time_scale(), 0.0f);
  EXPECT_EQ(next_scene(), "Map") << "TRY AGAIN";
  auto& again = Vexa_SceneManager::Instance(engine.scene());
  EXPECT_EQ(again.Current_Level, 2);
  EXPECT_EQ(again.selected_level_index, index);
  EXPECT_EQ(engine.time_scale(), 1.0f);
  frames(5);
  again.Level_Loss();
  EXPECT_EQ(next_scene(), "Garage") << "lost again: back to the cars and the cards";
}

}  // namespace
