// The chain of scenes: the loading scene and its bar, the routing scene, the
// card-scene button and the restart, on small scenes
// built in code with the game's scene list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Save_Fixture.h"
#include "persistence/Loading.h"
#include "persistence/Main_Menu_Controller.h"
#include "persistence/Save_Manager.h"
#include "persistence/Turning_Point_container_Class.h"
#include "persistence/scene_manage.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"

namespace {

using persistence_test::Save_Fixture;
using persistence_test::trace_events;
using platform::Engine;
using platform::Scene;
using platform::SceneObject;

// Drives the real scene components through an engine whose scenes are built by the lambdas below.
// Scenes with an empty builder are end points: nothing in them asks for another load, so a test
// can stop there and look.
class Scene_Flow : public Save_Fixture {
 protected:
  Scene_Flow() {
    // The order matters, because a scene's place in this list is its build position: Loading is 0,
    // Main_Menu 1, Garage 2, Map 3, Card_Scene_1 4 and Win_Scene 5. The tests compare against
    // these numbers.
    engine.set_scene_list({"Loading", "Main_Menu", "Garage", "Map", "Card_Scene_1", "Win_Scene"});
    for (const char* name : {"Garage", "Map", "Card_Scene_1", "Win_Scene"})
      engine.set_scene_builder(name, [](Scene&) {});
    engine.set_scene_builder("Main_Menu",
                             [](Scene& s) { s.create_object("Main_Menu_Controller").add_component<Main_Menu_Controller>(); });
    // Runs on each load of Loading, so loading_has_bar has to be set before the load. The listener
    // is attached before the component gets the bar, so no value it sets is missed.
    engine.set_scene_builder("Loading", [this](Scene& s) {
      auto& canvas = s.create_object("Loading_Canvas");
      canvas.add_component<platform::Canvas>();
      auto& bar = canvas.add_child("loadbar").add_component<platform::Slider>();
      bar.add_listener([this](float v) { bar_values.push_back(v); });
      auto& loading = s.create_object("Loading").add_component<Loading>();
      if (loading_has_bar) loading.loadbar = &bar;
    });
  }

  // Steps until the active scene is another one (at most `limit` frames).
  std::string next_scene(int limit = 20) {
    // The scene's address is compared rather than its name. If nothing changes within the limit,
    // the old scene's name comes back and the caller's comparison fails instead of looping
    // forever.
    const Scene* before = engine.scene_or_null();
    for (int i = 0; i < limit && engine.scene_or_null() == before; ++i) engine.step(1.0f / 60);
    return engine.scene().name();
  }

  bool loading_has_bar = true;
  std::vector<float> bar_values;
};

TEST_F(Scene_Flow, LoadingSeedsWhenCreatedThenLoadsByPositionAsynchronously) {
  struct Case {
    const char* name;
    bool drove_before;
    bool has_bar;
    const char* scene;
    int position;
  };
  // The tutorialfinished flag alone picks the target: without it the loading scene goes to Map at
  // position 3, with it to Main_Menu at position 1. The third case leaves loadbar unset and must
  // still arrive.
  for (const Case c : {Case{"first launch", false, true, "Map", 3}, Case{"after a drive", true, true, "Main_Menu", 1},
                       Case{"a missing bar ends only the bar", false, false, "Map", 3}}) {
    SCOPED_TRACE(c.name);
    engine.set_scene_builder("Main_Menu", [](Scene&) {});  // stay there to look
    store.erase_all();
    if (c.drove_before) store.set_int("tutorialfinished", 1);
    loading_has_bar = c.has_bar;
    const auto trace = open_trace();

    ASSERT_TRUE(engine.load_scene_now("Loading"));
    // No frame has been stepped yet, so the seeding has to happen while the scene is being
    // created, not in a first update.
    EXPECT_EQ(store.get_int("Dollar_Count"), 100) << "seeded before any first frame";
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(next_scene(), c.scene);
    EXPECT_EQ(engine.scene().build_index(), c.position);

    const auto loads = trace_events(trace, "scene_load");
    // The trace was already open during load_scene_now, so a count of one shows that the direct
    // load is not recorded and that the component asks for its load just once.
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["position"], c.position);
    EXPECT_EQ(loads[0]["async"], true);
    platform::Trace::close();
  }
}

TEST_F(Scene_Flow, TheBarShowsTheLoadProgressOverNinetyPercent) {
  struct Case {
    float progress, bar;
  };
  // The bar is progress divided by 0.9, held between 0 and 1: 0.45 gives 0.5, 0.3 gives one third,
  // 1.0 would give 1.11 and is cut to 1, and -0.2 is raised to 0.
  for (const Case c : {Case{0.0f, 0.0f}, Case{0.45f, 0.5f}, Case{0.9f, 1.0f}, Case{1.0f, 1.0f}, Case{-0.2f, 0.0f},
                       Case{0.3f, 1.0f / 3.0f}}) {
    EXPECT_FLOAT_EQ(Loading::Bar_Value(c.progress), c.bar) << "progress " << c.progress;
  }

  // The fixture's engine reports 0.45 and then 0.9 before it activates.
  ASSERT_TRUE(engine.load_scene_now("Loading"));
  EXPECT_EQ(next_scene(), "Map");
  // Exactly two values are expected, so a further report to the listener, such as one for an
  // initial zero, would fail here.
  EXPECT_THAT(bar_values, testing::ElementsAre(testing::FloatEq(0.5f), testing::FloatEq(1.0f)));
}

TEST_F(Scene_Flow, TheRoutingSceneSendsAFinishedTutorialToTheGarageAndOtherwiseBackToTheDrive) {
  // tutorialfinished is set in both rounds, so is_Tutorial_played_new is the only difference and
  // must decide the route by itself.
  for (const bool tutorial_done : {true, false}) {
    SCOPED_TRACE(tutorial_done ? "tutorial done" : "tutorial not done");
    store.erase_all();
    store.set_int("tutorialfinished", 1);
    if (tutorial_done) store.set_int("is_Tutorial_played_new", 1);
    const auto trace = open_trace();
    ASSERT_TRUE(engine.load_scene_now("Main_Menu"));
    EXPECT_EQ(store.get_int("Level_1_Card_Count"), 5) << "seeded when created";
    // Two frames are enough because this load is not asynchronous and has no progress to wait for.
    EXPECT_EQ(next_scene(2), tutorial_done ? "Garage" : "Map");
    const auto loads = trace_events(trace, "scene_load");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["async"], false);
    platform::Trace::close();
  }
}

TEST_F(Scene_Flow, FromAFirstLaunchTheLoadingSceneReachesTheDriveAndAfterItTheGarageThroughTheRoutingScene) {
  ASSERT_TRUE(engine.load_scene_now("Loading"));
  EXPECT_EQ(next_scene(), "Map");
  // What the drive and the tutorial's end write, then the next launch.
  store.set_int("tutorialfinished", 1);
  store.set_int("is_Tutorial_played_new", 1);
  ASSERT_TRUE(engine.load_scene_now("Loading"));
  // next_scene returns as soon as Main_Menu is active, before its controller has moved on. The
  // second call then steps through the routing to Garage.
  EXPECT_EQ(next_scene(), "Main_Menu");
  EXPECT_EQ(next_scene(), "Garage");
}

class Scene_Manage : public Scene_Flow {
 protected:
  platform::Button& button_on(SceneObject& o) { return o.add_component<platform::Button>(); }
};

// Covers both ways a button can be passed over: Hidden has an inactive object, while Disabled has
// an active object but a switched-off component. Play is the first usable one, and the search
// stops there, so Later gets no listener.
TEST_F(Scene_Manage, TheFirstActiveButtonAtOrBelowItLoadsTheCardScene) {
  auto& scene = engine.new_scene("Garage", 2);
  auto& holder = scene.create_object("Holder");
  holder.add_component<scene_manage>();
  auto& hidden_object = holder.add_child("Hidden");
  auto& hidden = button_on(hidden_object);
  hidden_object.set_active(false);
  auto& disabled = button_on(holder.add_child("Disabled"));
  disabled.set_enabled(false);
  auto& play = button_on(holder.add_child("Play"));
  auto& later = button_on(holder.add_child("Later"));
  // scene_manage was added before any button existed, so its search has to take place during this
  // step, after the children and their states are set up.
  engine.step(1.0f / 60);

  EXPECT_EQ(hidden.listener_count(), 0);
  EXPECT_EQ(disabled.listener_count(), 0);
  EXPECT_EQ(play.listener_count(), 1);
  EXPECT_EQ(later.listener_count(), 0);

  play.press();
  EXPECT_EQ(next_scene(1), "Card_Scene_1");

  // The garage load is offered to controls by name.
  auto& cards = engine.new_scene("Map", 3).create_object("Cards");
  // The object gets a button of its own because scene_manage reports a fault when it finds none,
  // as the next test shows.
  button_on(cards);
  auto& manage = cards.add_component<scene_manage>();
  EXPECT_TRUE(platform::Registry::instance().call(manage, "Load_Garage_Scene"));
  EXPECT_EQ(next_scene(1), "Garage");
}

TEST_F(Scene_Manage, AButtonOnItsOwnObjectComesFirstAndNoButtonIsAFaultOfThatObjectOnly) {
  auto& scene = engine.new_scene("Win_Scene", 5);
  auto& own = scene.create_object("Own");
  auto& own_button = button_on(own);
  auto& child_button = button_on(own.add_child("Child"));
  own.add_component<scene_manage>();
  scene.create_object("Lonely").add_component<scene_manage>();
  // Opened before the step, since that is when the search runs and the fault for Lonely is
  // recorded.
  const auto trace = open_trace();
  engine.step(1.0f / 60);
  EXPECT_EQ(own_button.listener_count(), 1);
  EXPECT_EQ(child_button.listener_count(), 0);
  const auto faults = trace_events(trace, "fault");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_THAT(faults[0]["what"].get<std::string>(), testing::HasSubstr("Lonely"));
  // Neither wiring a button nor failing to find one may request a load; only a press does.
  EXPECT_EQ(engine.pending_load(), std::nullopt);
}

TEST_F(Scene_Flow, TheRestartComponentLoadsTheLoadingSceneAsynchronously) {
  // An empty Loading scene stays active, whereas the fixture's own would go on to load the next
  // scene.
  engine.set_scene_builder("Loading", [](Scene&) {});
  const auto trace = open_trace();
  engine.new_scene("Map", 3).create_object("Restart").add_component<Turning_Point_container_Class>();
  EXPECT_EQ(next_scene(), "Loading");
  EXPECT_EQ(engine.scene().build_index(), 0);
  const auto loads = trace_events(trace, "scene_load");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0]["async"], true);
  EXPECT_EQ(loads[0]["position"], 0);
}

}  // namespace
