// Copying a subtree: components come along, references into the subtree are
// remapped to the copy, references out of it keep their target.
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using test::Probe;

TEST(Copy, ReferencesIntoTheSubtreePointIntoTheCopy) {
  platform::Engine engine;
  auto& scene = engine.new_scene();
  auto& outside = scene.create_object("outside");
  auto& root = scene.create_object("card");
  auto& face = root.add_child("face");
  auto& p = root.add_component<Probe>();
  p.value = 7;
  p.target = face;
  p.targets = {face, outside};
  auto& fp = face.add_component<Probe>();
  p.partner = fp;
  fp.target = outside;

  auto& copy = scene.instantiate(root);
  auto* cp = copy.get_component<Probe>();
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->value, 7);
  ASSERT_EQ(copy.child_count(), 1);
  auto& copy_face = copy.child(0);
  EXPECT_EQ(cp->target.get(), &copy_face);
  EXPECT_EQ(cp->partner.get(), copy_face.get_component<Probe>());
  ASSERT_EQ(cp->targets.size(), 2u);
  EXPECT_EQ(cp->targets[0].get(), &copy_face);
  EXPECT_EQ(cp->targets[1].get(), &outside);
  EXPECT_EQ(copy_face.get_component<Probe>()->target.get(), &outside);
  // The original is untouched.
  EXPECT_EQ(p.target.get(), &face);
}
