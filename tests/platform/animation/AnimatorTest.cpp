// Animators: events once per pass, shared clips with run-time events, time
// scale, controllers, states and their behaviours.
#include <gtest/gtest.h>

#include "platform/animation/AnimTestParts.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/TempContent.h"
#include "platform/resources/Resources.h"

using namespace platform;
using test::anim_log;
using Log = std::vector<std::string>;

namespace {

// Counts its callbacks per animator object: "Card_0 enter Deal".
class CountingBehaviour : public StateBehaviour {
 public:
  void on_state_enter(Animator& a) override { anim_log().push_back(a.object().name() + " enter " + a.current_state()); }
  // Relies on the exit callback running while current_state still names the state being left;
  // otherwise the log would show the new state.
  void on_state_exit(Animator& a) override { anim_log().push_back(a.object().name() + " exit " + a.current_state()); }
};
// The string is the name by which the controller files below list this behaviour.
CURBSIDE_STATE_BEHAVIOUR(CountingBehaviour, "TestCountingBehaviour");

// Writes its controllers as temporary content and starts a fresh engine and scene for every test.
// The shared log is cleared first, so no lines from an earlier test remain.
class Animators : public ::testing::Test {
 protected:
  void SetUp() override {
    anim_log().clear();
    // A one-second clip with events at its start, middle and end.
    content.write("resources/Anim/Pulse.json", R"({"class": "AnimationController", "states": [
        {"name": "Pulse", "clip": {"length": 1.0, "curves": [{"property": "position", "keys": [[0, 0, 0, 0], [1, 10, 0, 0]]}],
         "events": [{"time": 0.5, "function": "Hit_Int", "int": 2}, {"time": 0, "function": "Hit_Int", "int": 1},
                    {"time": 1.0, "function": "Hit_Int", "int": 3}]}}]})");
    content.write("resources/Anim/Loop.json", R"({"class": "AnimationController", "states": [
        {"name": "Spin", "clip": {"length": 1.0, "loop": true,
         "events": [{"time": 0.25, "function": "Hit_Int", "int": 1}, {"time": 0.75, "function": "Hit_Text", "string": "b"}]}}]})");
    // Deal runs 1.2 s and leads to Rest, which has no clip and switches the animator off.
    // Last_Seconds is not reached from either and has to be played by name.
    content.write("resources/Anim/Card_1_Controller.json", R"({"class": "AnimationController", "default_state": "Deal",
        "states": [
          {"name": "Deal", "clip": {"length": 1.2, "curves": [{"property": "scale", "keys": [[0, 0, 0, 0], [1.2, 1, 1, 1]]}]},
           "next": "Rest", "behaviours": ["TestCountingBehaviour"]},
          {"name": "Rest", "behaviours": ["TestCountingBehaviour", "DisableAnimator"]},
          {"name": "Last_Seconds", "clip": {"length": 0.5, "loop": true}}]})");
    content.write("resources/Cards/Card.json", R"({"template": {"name": "Card", "components": [
        {"type": "Animator", "controller": "Anim/Card_1_Controller"}, {"type": "AnimEventProbe"}]}})");
    engine = std::make_unique<Engine>(content.config());
    scene = &engine->new_scene();
  }

  // Puts a probe beside the animator so that its events have a receiver. Until a frame is stepped,
  // no event has fired.
  Animator& animated(const std::string& name, const std::string& controller) {
    auto& obj = scene->create_object(name);
    obj.add_component<test::AnimEventProbe>();
    auto& a = obj.add_component<Animator>();
    a.load_controller(controller);
    return a;
  }
  // At the default step of 0.05 s, twenty frames make one second of unscaled clip time at speed 1.
  void frames(int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) engine->step(dt);
  }

  test::TempContent content;
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
};

}  // namespace

// Pulse lists its events as 0.5, 0 and 1.0 s, so the expected order also shows that they are
// sorted by time. The counts follow from the steps: 0.05 s after one frame, 0.5 s after ten, and
// 1.05 s after twenty-one.
TEST_F(Animators, EventsFireOncePerPassInTimeOrder) {
  animated("A", "Anim/Pulse");
  frames(1);
  EXPECT_EQ(anim_log(), (Log{"A int:1"})) << "an event at the start fires on the first update";
  frames(9);
  EXPECT_EQ(anim_log().size(), 2u);
  frames(11);
  EXPECT_EQ(anim_log(), (Log{"A int:1", "A int:2", "A int:3"}));
  frames(40);
  EXPECT_EQ(anim_log().size(), 3u) << "a finished clip fires nothing more";

  // One long update passes all three at once, still in time order.
  anim_log().clear();
  Animator& fast = animated("B", "Anim/Pulse");
  fast.speed = 30.0f;  // 1.5 s of clip in one 50 ms frame
  frames(1);
  EXPECT_EQ(anim_log(), (Log{"B int:1", "B int:2", "B int:3"}));
  EXPECT_FLOAT_EQ(scene->find("B")->transform().local_position().x, 10.0f);
}

TEST_F(Animators, LoopingEventsFireOncePerLoopAlsoWhenAFrameJumpsSeveral) {
  Animator& a = animated("L", "Anim/Loop");
  frames(20);  // exactly one loop in small steps
  EXPECT_EQ(anim_log(), (Log{"L int:1", "L text:b"}));
  anim_log().clear();
  a.speed = 50.0f;  // 2.5 loops in one frame: from 1.0 to 3.5
  frames(1);
  // The frame passes 1.25, 1.75, 2.25, 2.75 and 3.25 s, which makes five events. The next one, at
  // 3.75 s, lies beyond the 3.5 s reached.
  EXPECT_EQ(anim_log(), (Log{"L int:1", "L text:b", "L int:1", "L text:b", "L int:1"}));
  // state_time is the place within the current loop, while normalized_time goes on counting whole
  // loops.
  EXPECT_NEAR(a.state_time(), 0.5f, 1e-4f);
  EXPECT_NEAR(a.normalized_time(), 3.5f, 1e-4f);
}

// Two cards in each of two scenes use the same clip and each tries to add the same event.
// add_event refuses a duplicate, so four attempts leave one event, yet every card still fires it
// once because progress is kept per animator.
TEST_F(Animators, RunTimeEventOnASharedClipFiresOncePerCardPerShowing) {
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    anim_log().clear();
    scene = &engine->new_scene("Card_Scene_1");
    for (int p = 0; p < 2; ++p) {
      SceneObject& card = engine->resources().instantiate("Cards/Card", *scene);
      card.set_name("Card_" + std::to_string(p));
      auto* animator = card.get_component<Animator>();
      AnimationEvent e;
      e.time = 1.0f;
      e.function = "Hit";
      const bool added = animator->controller->first_clip().add_event(e);
      EXPECT_EQ(added, showing == 0 && p == 0) << "the clip is shared: only the first add takes";
    }
    // 1.5 s takes both cards past the event at 1.0 s and past the end of Deal at 1.2 s, so a
    // second firing would show up.
    frames(30);
    Log hits;
    for (const auto& l : anim_log())
      if (l.ends_with(" hit")) hits.push_back(l);
    EXPECT_EQ(hits, (Log{"Card_0 hit", "Card_1 hit"}));
  }
  EXPECT_EQ(AnimationController::load(engine->resources(), "Anim/Card_1_Controller")->first_clip().events.size(), 1u);
}

TEST_F(Animators, StandStillAtTimeScaleZeroUnlessUnscaled) {
  Animator& scaled = animated("Scaled", "Anim/Pulse");
  Animator& menu = animated("Menu", "Anim/Pulse");
  menu.unscaled_time = true;
  // After 0.2 s both have fired only the event at 0 s. The log is cleared afterwards, which leaves
  // the events at 0.5 and 1.0 s to tell the two animators apart.
  frames(4);
  const Vec3 before = scaled.object().transform().local_position();
  const float time_before = scaled.state_time();
  anim_log().clear();
  engine->set_time_scale(0.0f);
  frames(30);
  EXPECT_EQ(scaled.object().transform().local_position(), before);
  EXPECT_FLOAT_EQ(scaled.state_time(), time_before);
  EXPECT_EQ(anim_log(), (Log{"Menu int:2", "Menu int:3"})) << "only the unscaled animator went on";
  EXPECT_TRUE(menu.state_finished());
  engine->set_time_scale(1.0f);
  frames(1);
  EXPECT_GT(scaled.state_time(), time_before);
}

TEST_F(Animators, ControllersStartStopAndRestart) {
  Animator& a = animated("Timer", "Anim/Card_1_Controller");
  EXPECT_EQ(a.current_state(), "Deal");
  frames(10);
  const float t = a.state_time();
  // Reloading the controller already in use must not restart the state, in contrast to play, which
  // does restart it.
  a.load_controller("Anim/Card_1_Controller");
  EXPECT_FLOAT_EQ(a.state_time(), t) << "the same controller again changes nothing";

  a.play("Last_Seconds");
  EXPECT_EQ(a.current_state(), "Last_Seconds");
  EXPECT_EQ(a.state_time(), 0.0f);
  frames(3);
  a.play("Last_Seconds");
  EXPECT_EQ(a.state_time(), 0.0f) << "playing the current state starts it over";
  // A failed play must leave the running state as it was, which the next line checks.
  EXPECT_THROW(a.play("No_Such_State"), Fault);
  EXPECT_EQ(a.current_state(), "Last_Seconds");

  const Vec3 scale = a.object().transform().local_scale();
  a.clear_controller();
  EXPECT_EQ(a.current_state(), "");
  frames(5);
  EXPECT_EQ(a.object().transform().local_scale(), scale) << "without a controller nothing moves";
  EXPECT_THROW(a.play("Deal"), Fault);

  // Assigning the field bypasses load_controller, so the animator has to notice the change in its
  // next update. It then starts the default state and advances by that same frame, giving 0.05 s.
  a.controller = AnimationController::load(engine->resources(), "Anim/Card_1_Controller");  // assigned as a field
  frames(1);
  EXPECT_EQ(a.current_state(), "Deal");
  EXPECT_NEAR(a.state_time(), 0.05f, 1e-5f);
}

TEST_F(Animators, StateBehavioursAndTheNextState) {
  Animator& a = animated("Card_0", "Anim/Card_1_Controller");
  Animator& b = animated("Card_1", "Anim/Card_1_Controller");
  frames(1);
  EXPECT_EQ(anim_log(), (Log{"Card_0 enter Deal", "Card_1 enter Deal"})) << "each animator has its own behaviours";
  anim_log().clear();
  // Together with the first frame this makes 25 frames. Leaving Deal and entering Rest fall in
  // different frames: the exit is logged here, while the enter callbacks, and with them the
  // switching off, come one frame later.
  frames(24);  // 1.25 s: Deal ends at 1.2 s and leads to Rest
  EXPECT_EQ(a.current_state(), "Rest");
  EXPECT_TRUE(a.enabled());
  EXPECT_EQ(anim_log(), (Log{"Card_0 exit Deal", "Card_1 exit Deal"}));
  frames(1);
  EXPECT_EQ(anim_log(), (Log{"Card_0 exit Deal", "Card_1 exit Deal", "Card_0 enter Rest", "Card_1 enter Rest"}));
  EXPECT_FALSE(a.enabled()) << "DisableAnimator switched the animator off on entering Rest";
  EXPECT_FALSE(b.enabled());
  EXPECT_FLOAT_EQ(a.object().transform().local_scale().x, 1.0f) << "the pose stays";

  // Enabling selects Deal at once, but the pose is written only by the next update, when the scale
  // becomes 0.05 / 1.2, about 0.042.
  a.set_enabled(true);
  EXPECT_EQ(a.current_state(), "Deal") << "enabled again, it starts from the default state";
  frames(1);
  EXPECT_NEAR(a.object().transform().local_scale().x, 0.05f / 1.2f, 1e-5f);
}

TEST_F(Animators, EventHandlersMayStopOrDestroyTheAnimator) {
  Animator& a = animated("Stopper", "Anim/Pulse");
  a.object().get_component<test::AnimEventProbe>()->disable_on_hit = true;
  // Placed between the events at 0 and 0.5 s, so that both later events are still due when Hit
  // runs. The clip is shared, so the second animator gets this event as well.
  a.controller->first_clip().add_event({0.25f, "Hit"});
  Animator& b = animated("Destroyed", "Anim/Pulse");
  b.object().get_component<test::AnimEventProbe>()->destroy_on_hit = true;
  // Both cross the whole clip in one frame, 1.5 s of it, so the handler interrupts an update that
  // still has events to fire.
  a.speed = b.speed = 30.0f;
  frames(1);
  EXPECT_EQ(anim_log(), (Log{"Stopper int:1", "Stopper hit", "Destroyed int:1", "Destroyed hit"}))
      << "no event after the one that stopped the animator";
  EXPECT_EQ(scene->find("Destroyed"), nullptr);
  // Takes the added event out of the shared clip again.
  a.controller->first_clip().remove_events("Hit");
}

TEST_F(Animators, EventArgumentsAndEventsNobodyHandles) {
  // A controller can also be built in code and handed over with set_controller, without any
  // content file.
  auto ctrl = std::make_shared<AnimationController>();
  AnimationState& s = ctrl->states.emplace_back();
  s.name = "Args";
  s.clip.length = 0.1f;
  // The unhandled event sits before Hit_Text on purpose: an event without a receiver must not stop
  // the ones after it.
  s.clip.events = {{0.02f, "Hit_Float"}, {0.03f, "Hit_Int"}, {0.04f, "Nobody_Listens"}, {0.05f, "Hit_Text"}};
  s.clip.events[0].float_arg = 2.5f;
  s.clip.events[1].int_arg = 7;
  s.clip.events[3].string_arg = "x";
  auto& obj = scene->create_object("Args");
  obj.add_component<test::AnimEventProbe>();
  obj.add_component<test::AnimEventProbe>();  // every component with the operation is called
  obj.add_component<Animator>().set_controller(ctrl);
  // Two frames cover the full 0.1 s, so the event at 0.05 s does not depend on how the edge of the
  // first frame is treated.
  frames(2);
  EXPECT_EQ(anim_log(), (Log{"Args float:2.50", "Args float:2.50", "Args int:7", "Args int:7", "Args text:x",
                             "Args text:x"}));
}
