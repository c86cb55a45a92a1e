// A component found once and followed by a handle: kept while it lives,
// given only while its object is active, found again once it has gone, and
// found when it arrives after a search that found none.
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLookup.h"

namespace {

struct Panel : platform::Component {};

}  // namespace

TEST(SceneLookup, FollowsWhatItFoundAndLooksAgainOnlyWhenThatHasGone) {
  platform::Engine engine;
  platform::Scene& scene = engine.new_scene();
  platform::SceneLookup<Panel> lookup;
  EXPECT_EQ(lookup.get(scene), nullptr) << "none yet";

  platform::SceneObject& first = scene.create_object("First");
  Panel& a = first.add_component<Panel>();
  EXPECT_EQ(lookup.get(scene), &a) << "the scene gained it after a search that found none";

  // A second panel earlier in the hierarchy: a search would find it, the
  // handle keeps the first.
  platform::SceneObject& second = scene.create_object("Second");
  second.set_sibling_index(0);
  Panel& b = second.add_component<Panel>();
  EXPECT_EQ(scene.find_component<Panel>(), &b);
  EXPECT_EQ(lookup.get(scene), &a);

  first.set_active(false);
  EXPECT_EQ(lookup.get(scene), nullptr) << "an inactive target counts as absent";
  first.set_active(true);
  EXPECT_EQ(lookup.get(scene), &a);

  scene.destroy(first);
  engine.step(platform::Time::fixed_dt);
  EXPECT_EQ(lookup.get(scene), &b) << "its target gone, it looks again";
}
