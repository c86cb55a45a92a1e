// The game's own scene files: the scene list's order, and the whole chain of
// scenes walked from an empty save by tapping the controls a player sees.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Save_Fixture.h"
#include "persistence/Music_Volume.h"
#include "persistence/Save_Manager.h"
#include "platform/audio/SoundSource.h"

namespace {

using persistence_test::Save_Fixture;

class Content_Flow : public Save_Fixture {
 protected:
  static constexpr float dt = 1.0f / 60;

  Content_Flow() { engine.input().set_screen_size({2340.0f, 1080.0f}); }

  std::string next_scene(int limit = 20) {
    const platform::Scene* before = engine.scene_or_null();
    for (int i = 0; i < limit && engine.scene_or_null() == before; ++i) engine.step(dt);
    return engine.scene().name();
  }

  // A finger down on the named control and up again a frame later, as a
  // player's tap; the click lands in the second frame.
  void tap(const std::string& control) {
    const auto where = engine.input().locate_control(control);
    ASSERT_TRUE(where) << "no control \"" << control << "\" on screen in " << engine.scene().name();
    engine.input().touch_down(1, *where);
    engine.step(dt);
    engine.input().touch_up(1);
    engine.step(dt);
  }
};

TEST_F(Content_Flow, TheSceneListPutsLoadingFirstTheRoutingSceneSecondAndTheDriveFourth) {
  const auto& list = engine.scene_list();
  ASSERT_GE(list.size(), 6u);
  EXPECT_EQ(list[0], "Loading");
  EXPECT_EQ(list[1], "Main_Menu");
  EXPECT_EQ(list[3], "Map");
  for (const char* name : {"Garage", "Card_Scene_1", "Win_Scene"}) {
    SCOPED_TRACE(name);
    EXPECT_GE(engine.scene_position(name), 0);
    ASSERT_TRUE(engine.load_scene_now(name));
  }
  ASSERT_TRUE(engine.load_scene_now("Map"));
  EXPECT_NE(engine.scene().find("_VexaSceneManager"), nullptr);
  // The drive's music player, which the music option turns down.
  store.set_int("is_Music_On", 0);
  Apply_Music_Volume(engine);
  EXPECT_EQ(engine.scene().find("KEMANCi")->get_component<platform::SoundSource>()->volume, 0.0f);
}

TEST_F(Content_Flow, AFirstRunWalksEverySceneOfTheChainByItsControls) {
  ASSERT_TRUE(engine.load_scene_now(engine.scene_list().front()));
  EXPECT_EQ(next_scene(), "Map");
  EXPECT_EQ(engine.scene().build_index(), 3);
  std::vector<std::string> keys;
  for (const auto& v : Save_Manager::First_Run_Values) keys.push_back(v.key);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(store.keys(), keys) << "a first run holds the first-run values and nothing else";

  // Winning a drive is a real parking (the session's scripted drive proves
  // it); here the walk enters the win scene directly where a drive would win
  // ("=", and "~" for the tutorial's win). A card ("Back") is tapped once the
  // deal has brought it in, and the drive loads two seconds after; the card
  // packet is pressed until every reward card is collected.
  const std::vector<std::pair<const char*, const char*>> walk = {
      {"Skip_Tutorial", "Garage"},  {"Play_Button", "Card_Scene_1"}, {"Garage_Button", "Garage"},
      {"Play_Button", "Card_Scene_1"},     {"Back", "Map"},          {"Pause_Button", "Map"},
      {"Garage_Button", "Garage"},  {"Play_Button", "Card_Scene_1"}, {"Back", "Map"},
      {"=Win_Scene", "Win_Scene"},  {"Card_Packet", "Card_Scene_1"},
      {"~Win_Scene", "Win_Scene"},  {"Card_Packet", "Garage"},
  };
  for (const auto& [control, scene] : walk) {
    const std::string from = engine.scene().name();
    if (control[0] == '=' || control[0] == '~') {
      if (control[0] == '~') store.erase("is_Tutorial_played_new");
      ASSERT_TRUE(engine.load_scene_now(control + 1));
    } else if (std::string(control) == "Card_Packet") {
      for (int press = 0; press < 6 && engine.scene().name() == from; ++press) {
        for (int i = 0; i < 80 && engine.scene().name() == from; ++i) engine.step(dt);
        if (engine.scene().name() == from) tap(control);
      }
    } else {
      if (std::string(control) == "Back") for (int i = 0; i < 72; ++i) engine.step(dt);
      tap(control);
      for (int i = 0; i < 300 && engine.scene().name() == from && from != scene; ++i) engine.step(dt);
    }
    ASSERT_EQ(engine.scene().name(), scene) << "tapping " << control << " in " << from;
  }
  EXPECT_TRUE(store.has("is_Tutorial_played_new"));

  // The next launch, once a drive has started, passes the routing scene.
  store.set_int("tutorialfinished", 1);
  ASSERT_TRUE(engine.load_scene_now(engine.scene_list().front()));
  EXPECT_EQ(next_scene(), "Main_Menu");
  EXPECT_EQ(engine.scene().build_index(), 1);
  EXPECT_EQ(next_scene(), "Garage");
}

// The scenes outside the chain (the vehicle demo, the dressing scene) are
// no dead ends: PLAY leads to the cards and GARAGE to the showroom.
TEST_F(Content_Flow, TheDemoDriveAndTheDressingSceneLeadOnByTheirControls) {
  for (const char* scene : {"Demo_Drive", "Customization"}) {
    for (const auto& [control, next] : {std::pair{"Play_Button", "Card_Scene_1"}, std::pair{"Garage_Button", "Garage"}}) {
      SCOPED_TRACE(std::string(scene) + ", " + control);
      ASSERT_TRUE(engine.load_scene_now(scene));
      engine.step(dt);
      tap(control);
      EXPECT_EQ(next_scene(), next);
    }
  }
}

}  // namespace
