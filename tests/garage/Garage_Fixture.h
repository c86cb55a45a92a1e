#pragma once
// The game's own garage scene on a fresh save in a test folder, used through
// taps as a player uses it: the menu, the missions panel, the showroom's
// light. The card scene that PLAY opens is an empty stand-in.
#include <string>

#include <gtest/gtest.h>

#include "garage/Garage_UI_Canvas.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/store/PreferenceStore.h"
#include "support/Temp_Folder.h"

namespace garage_test {

class Garage_Fixture : public ::testing::Test {
 protected:
  static constexpr float Frame = 1.0f / 60.0f;

  Garage_Fixture() {
    store.open(folder.path() / "save");
    Save_Manager::Set_Save_System(engine);
    engine.input().set_screen_size({2340.0f, 1080.0f});
    engine.set_scene_builder("Card_Scene_1", [](platform::Scene&) {});
  }
  ~Garage_Fixture() override { platform::Trace::close(); }

  // Loads the garage and runs its first frame.
  void open() {
    ASSERT_TRUE(engine.load_scene_now("Garage"));
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(Frame);
  }
  // A finger down on the named control and up a frame later, as a player taps.
  void tap(const std::string& control) {
    const auto where = engine.input().locate_control(control);
    ASSERT_TRUE(where) << "no control \"" << control << "\" on screen";
    engine.input().touch_down(1, *where);
    frames(1);
    engine.input().touch_up(1);
    frames(1);
  }
  Garage_UI_Canvas& menu() const { return *engine.scene().find("Main_Canvas")->get_component<Garage_UI_Canvas>(); }

  test::Temp_Folder folder;
  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content"}};
  platform::PreferenceStore& store = engine.store();
};

}  // namespace garage_test
