// The frame's phases while callbacks change the scene under them: what is
// destroyed, disabled, enabled, added, moved or replaced during a phase, and
// when each component is called after that; and that every class gets the
// callbacks it overrides however it was made.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

using platform::Engine;
using platform::Scene;
using platform::SceneObject;

namespace {

constexpr float kFrame = 1.0f / 60;

// Notes "label:phase" for each callback it gets; once, in one phase of one
// frame, it runs an action after noting.
struct Actor : platform::Component {
  std::string label;
  std::vector<std::string>* log = nullptr;
  std::uint64_t act_frame = 0;
  std::string act_phase;
  std::function<void()> act;

  void note(const std::string& phase) {
    log->push_back(label + ":" + phase);
    if (act && phase == act_phase && engine().time().frame == act_frame) std::exchange(act, nullptr)();
  }
  void on_first_frame() override { note("first"); }
  void on_physics_step() override { note("step"); }
  void on_frame() override { note("frame"); }
  void on_after_frame() override { note("after"); }
  void on_destroy() override { log->push_back(label + ":destroy"); }
};

struct World {
  std::vector<std::string> log;  // outlives the engine: the scene's teardown writes to it
  Engine engine;
  Scene& scene = engine.new_scene();
  Actor& a = actor(scene.create_object("a"), "a");
  Actor& b = actor(scene.create_object("b"), "b");

  Actor& actor(SceneObject& o, const std::string& label) {
    auto& x = o.add_component<Actor>();
    x.label = label;
    x.log = &log;
    return x;
  }
  // One frame's log, as words.
  std::string frame() {
    log.clear();
    engine.step(kFrame);
    std::ostringstream out;
    for (std::size_t i = 0; i < log.size(); ++i) out << (i ? " " : "") << log[i];
    return out.str();
  }
};

}  // namespace

// "a" comes before "b" in the hierarchy and acts in one phase of one frame.
TEST(Dispatch, ChangesDuringAPhaseTakeEffectAsTheirTurnComes) {
  struct Case {
    const char* what;
    std::uint64_t frame;
    const char* phase;
    std::function<void(World&)> before;  // before the frames logged
    std::function<void(World&)> act;
    std::vector<std::string> frames;  // the logs of the next frames
  };
  const std::string all = "a:step b:step a:frame b:frame a:after b:after";
  const std::string first = "a:first b:first " + all;
  auto with_c = [](World& d) { d.actor(d.scene.create_object("c"), "c"); };
  const Case cases[] = {
      {"an object destroyed in a step is called no more", 2, "step", nullptr,
       [](World& d) { d.scene.destroy(d.b.object()); },
       {first, "a:step a:frame a:after b:destroy", "a:step a:frame a:after"}},
      {"an object destroyed in the frame misses the rest of it", 2, "frame", nullptr,
       [](World& d) { d.scene.destroy(d.b.object()); },
       {first, "a:step b:step a:frame a:after b:destroy", "a:step a:frame a:after"}},
      {"a component disabled in a step is skipped", 2, "step", nullptr, [](World& d) { d.b.set_enabled(false); },
       {first, "a:step a:frame a:after", "a:step a:frame a:after"}},
      {"an object deactivated in the frame is skipped", 2, "frame", nullptr,
       [](World& d) { d.b.object().set_active(false); },
       {first, "a:step b:step a:frame a:after", "a:step a:frame a:after"}},
      {"a started component enabled in a step is called when its turn comes", 2, "step",
       [](World& d) {
         d.engine.step(kFrame);  // frame 1 starts both, then b is switched off
         d.b.set_enabled(false);
       },
       [](World& d) { d.b.set_enabled(true); }, {all, all}},
      {"a component enabled before its first frame starts in the next frame", 1, "step",
       [](World& d) { d.b.set_enabled(false); }, [](World& d) { d.b.set_enabled(true); },
       {"a:first a:step a:frame a:after", "b:first " + all, all}},
      {"a component added in the frame starts in the next", 2, "frame", nullptr, with_c,
       {first, all, "c:first a:step b:step c:step a:frame b:frame c:frame a:after b:after c:after"}},
      {"a component added in a first frame starts in the next", 1, "first", nullptr, with_c,
       {first, "c:first a:step b:step c:step a:frame b:frame c:frame a:after b:after c:after",
        "a:step b:step c:step a:frame b:frame c:frame a:after b:after c:after"}},
      {"an object moved in the frame keeps its place until the next phase", 2, "frame", nullptr,
       [](World& d) { d.b.object().set_as_first_sibling(); },
       {first, "a:step b:step a:frame b:frame b:after a:after", "b:step a:step b:frame a:frame b:after a:after"}},
      {"a scene load waits for the end of the frame", 2, "frame", nullptr,
       [](World& d) { d.engine.load_scene("Next"); }, {first, all + " a:destroy b:destroy", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World d;
    d.engine.set_scene_builder("Next", [](Scene&) {});
    if (c.before) c.before(d);
    d.a.act_frame = c.frame;
    d.a.act_phase = c.phase;
    d.a.act = [&d, &c] { c.act(d); };
    for (const std::string& expected : c.frames) EXPECT_EQ(d.frame(), expected);
  }
}

namespace {

// The step comes from a class between Component and the one made.
struct Stepping : platform::Component {
  int steps = 0;
  void on_physics_step() override { ++steps; }
};
struct Late_Stepping : Stepping {
  int afters = 0;
  void on_after_frame() override { ++afters; }
};
CURBSIDE_COMPONENT_AS(Late_Stepping, "Dispatch_Test_Late_Stepping");

}  // namespace

TEST(Dispatch, EveryClassGetsTheCallbacksItOverridesHoweverItWasMade) {
  Engine engine;
  Scene& scene = engine.new_scene();
  SceneObject template_object("Template");  // in no scene: copied through the registry
  template_object.add_component<Late_Stepping>();
  std::vector<Late_Stepping*> made = {
      &scene.create_object("typed").add_component<Late_Stepping>(),
      static_cast<Late_Stepping*>(
          &scene.create_object("untyped").add_component(std::unique_ptr<platform::Component>(new Late_Stepping))),
      scene.instantiate(template_object).get_component<Late_Stepping>(),
  };
  for (int i = 0; i < 3; ++i) engine.step(kFrame);
  for (const Late_Stepping* m : made) {
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->steps, 3);
    EXPECT_EQ(m->afters, 3);
  }
}
