// Creation order, activation, deferred destroy and handles.
#include <gtest/gtest.h>

#include <algorithm>

#include "Probe.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using platform::Engine;
using platform::SceneObject;
using test::Probe;
using test::probe_log;

namespace {

// The label is set only after add_component returns, so a callback that runs inside that call is
// logged under the default label. The tests that look for create entries therefore add their
// probes in a scene builder or below an inactive parent.
Probe& probe_on(SceneObject& o, const std::string& label) {
  auto& p = o.add_component<Probe>();
  p.label = label;
  return p;
}

// Gives the position of the first match, or -1 if there is none. A missing entry thus sorts before
// all others, so order checks need a separate check that the entry exists.
std::ptrdiff_t index_of(const std::string& entry) {
  auto& log = probe_log();
  auto it = std::find(log.begin(), log.end(), entry);
  return it == log.end() ? -1 : it - log.begin();
}

class Lifecycle : public ::testing::Test {
 protected:
  // The log outlives each fixture, so entries from an earlier test, including those written while
  // its engine was torn down, would otherwise be counted here.
  void SetUp() override { probe_log().clear(); }
  Engine engine;
};

}  // namespace

TEST_F(Lifecycle, EveryCreateOfALoadedSceneRunsBeforeAnyFirstFrame) {
  engine.set_scene_builder("Built", [](platform::Scene& s) {
    for (const char* n : {"a", "b", "c"}) probe_on(s.create_object(n), n);
    probe_on(s.create_object("p").add_child("child"), "child");
  });
  ASSERT_TRUE(engine.load_scene_now("Built"));
  engine.step(1.0f / 60);
  const auto last_create = std::max({index_of("a:create"), index_of("b:create"), index_of("c:create"), index_of("child:create")});
  // The smallest index being at least 0 proves that all four first-frame entries exist. Comparing
  // it with the largest create index then covers every pair at once.
  const auto first_first = std::min({index_of("a:first"), index_of("b:first"), index_of("c:first"), index_of("child:first")});
  ASSERT_GE(first_first, 0);
  EXPECT_LT(last_create, first_first);
  EXPECT_LT(index_of("a:first"), index_of("a:frame"));
}

TEST_F(Lifecycle, InactiveObjectsGetNoCallsUntilFirstActivated) {
  auto& scene = engine.new_scene();
  auto& parent = scene.create_object("parent");
  parent.set_active(false);
  auto& child = parent.add_child("child");
  // The child's own active flag is never touched; it is held back by its parent alone.
  Probe& p = probe_on(child, "c");
  engine.step(1.0f / 60);
  EXPECT_TRUE(probe_log().empty());
  EXPECT_FALSE(child.active_in_hierarchy());

  parent.set_active(true);
  // Both calls happen inside set_active, before any step. The first-frame call waits for the next
  // step.
  EXPECT_EQ(probe_log(), (std::vector<std::string>{"c:create", "c:enable"}));
  engine.step(1.0f / 60);
  EXPECT_EQ(probe_log().back(), "c:frame");

  parent.set_active(false);
  parent.set_active(true);  // created only once
  EXPECT_EQ(std::count(probe_log().begin(), probe_log().end(), "c:create"), 1);
  EXPECT_EQ(std::count(probe_log().begin(), probe_log().end(), "c:disable"), 1);

  probe_log().clear();
  p.set_enabled(false);
  engine.step(1.0f / 60);
  EXPECT_EQ(probe_log(), std::vector<std::string>{"c:disable"});  // and no frame call
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameThenHandlesReadEmpty) {
  auto& scene = engine.new_scene();
  auto& victim = scene.create_object("victim");
  Probe& vp = probe_on(victim, "victim");
  auto& killer = scene.create_object("killer");
  // The step destroys the object and its component, leaving victim and vp dangling, so everything
  // after it goes through these handles or the log.
  platform::Ref<SceneObject> handle(victim);
  platform::Ref<Probe> comp_handle(vp);

  struct Killer : platform::Component {
    platform::Ref<SceneObject> target;
    bool seen_after = false;
    void on_frame() override {
      scene().destroy(*target);
      seen_after = target.valid() && target->destroy_pending();  // still there this frame
    }
  };
  auto& k = killer.add_component<Killer>();
  k.target = handle;
  engine.step(1.0f / 60);
  EXPECT_TRUE(k.seen_after);
  EXPECT_FALSE(handle.valid());
  EXPECT_FALSE(comp_handle.valid());
  EXPECT_EQ(scene.find("victim"), nullptr);
  EXPECT_GE(index_of("victim:destroy"), 0);
  // valid() tests an empty handle quietly, while following one throws.
  EXPECT_THROW((void)handle->name(), platform::Fault);
}

TEST_F(Lifecycle, AFaultEndsOnlyTheCallbackItHappenedIn) {
  auto& scene = engine.new_scene();
  Probe& bad = probe_on(scene.create_object("bad"), "bad");
  bad.fault_in_frame = true;  // its target is unset
  // Added after the faulty probe, and counted over two steps: the fault must neither leave step()
  // nor cost this probe a frame call.
  probe_on(scene.create_object("good"), "good");
  engine.step(1.0f / 60);
  engine.step(1.0f / 60);
  EXPECT_EQ(index_of("bad:after fault"), -1);
  EXPECT_EQ(index_of("bad:frame"), -1);
  EXPECT_EQ(std::count(probe_log().begin(), probe_log().end(), "good:frame"), 2);
}

TEST_F(Lifecycle, OutOfRangeChildIsAFault) {
  auto& scene = engine.new_scene();
  auto& o = scene.create_object("o");
  o.add_child("only");
  EXPECT_EQ(o.child(0).name(), "only");
  // With one child the only valid index is 0, so 1 and -1 test just past both ends.
  EXPECT_THROW(o.child(1), platform::Fault);
  EXPECT_THROW(o.child(-1), platform::Fault);
}
