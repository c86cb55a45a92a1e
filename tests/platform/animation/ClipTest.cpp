// Clips: curves sampled at and between keys, onto the animated objects.
#include <gtest/gtest.h>

#include "platform/animation/AnimTestParts.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using namespace platform;

namespace {

// Each key is a time followed by its values. The curve is prepared here, so bad keys throw from
// this helper. It leaves the path unset, which means the animator's own object; tests set a path
// afterwards to reach a child.
AnimationCurve curve(const char* property, std::vector<std::vector<float>> keys, const char* interpolation = "linear") {
  AnimationCurve c;
  c.property = property;
  c.interpolation = interpolation;
  c.keys = std::move(keys);
  c.prepare();
  return c;
}

}  // namespace

TEST(AnimationClips, CurvesSampleAtAndBetweenKeys) {
  struct Case {
    const char* interpolation;
    float t, expected;
  };
  // Keys given out of order: 0 -> 10 at 1 s -> 4 at 2 s.
  const auto keys = std::vector<std::vector<float>>{{1.0f, 10.0f}, {0.0f, 0.0f}, {2.0f, 4.0f}};
  // Times outside the keys hold the first or last value. Linear at 1.5 s is half way from 10 to 4,
  // so 7. Step keeps the earlier key until the next is reached. Smooth eases with 3u² - 2u³, which
  // at 0.25 is 0.1875 - 0.03125 = 0.15625.
  for (Case c : {Case{"linear", -1.0f, 0.0f}, Case{"linear", 0.0f, 0.0f}, Case{"linear", 0.25f, 2.5f},
                 Case{"linear", 1.0f, 10.0f}, Case{"linear", 1.5f, 7.0f}, Case{"linear", 2.0f, 4.0f},
                 Case{"linear", 9.0f, 4.0f}, Case{"step", 0.99f, 0.0f}, Case{"step", 1.0f, 10.0f},
                 Case{"step", 1.7f, 10.0f}, Case{"smooth", 0.25f, 10.0f * 0.15625f}, Case{"smooth", 0.5f, 5.0f}}) {
    const AnimationCurve k = curve("fill_amount", keys, c.interpolation);
    // Starts at a value that no case expects, so a sample that writes nothing fails.
    float v = -99.0f;
    k.sample(c.t, &v);
    EXPECT_NEAR(v, c.expected, 1e-5f) << c.interpolation << " at " << c.t;
  }
}

TEST(AnimationClips, BadCurvesAreFaults) {
  EXPECT_THROW(curve("position", {{0.0f, 1.0f, 2.0f}}), Fault) << "position keys need three values";
  EXPECT_THROW(curve("color", {{0.0f, 1, 1, 1, 1}, {1.0f, 1, 1}}), Fault) << "keys of one curve agree in width";
  EXPECT_THROW(curve("active", {}), Fault);
  EXPECT_THROW(curve("Image.", {{0.0f, 1.0f}}), Fault);
  // A single curve throws on bad keys, but a clip goes on with its other curves. These are filled
  // in by hand because the helper above would already throw for the first one.
  AnimationClip clip;
  clip.curves.push_back(AnimationCurve{});
  clip.curves.back().property = "scale";
  // One value is too few for scale, so this is the curve that gets dropped; its width of 0 below
  // marks it as unusable.
  clip.curves.back().keys = {{0.0f, 1.0f}};
  clip.curves.push_back(AnimationCurve{});
  clip.curves.back().property = "fill_amount";
  clip.curves.back().keys = {{0.0f, 0.0f}, {0.8f, 1.0f}};
  clip.prepare("test clip");  // reports the first, keeps the second
  EXPECT_EQ(clip.curves[0].width, 0);
  EXPECT_EQ(clip.curves[1].width, 1);
  EXPECT_FLOAT_EQ(clip.duration(), 0.8f) << "length from the last key of a usable curve";
  // A length that is set takes precedence over the one derived from the keys, here 2.0 over 0.8.
  clip.length = 2.0f;
  EXPECT_FLOAT_EQ(clip.duration(), 2.0f);
}

// One clip drives every kind of target at once. At 0.25 s the rotation is a quarter of 180, so 45.
// Position and scale have their last key at 0.5 s, so they are half way, at -310 and 0.5.
TEST(AnimationClips, AnimatorWritesTransformsFieldsAndActiveFlags) {
  Engine engine;
  Scene& scene = engine.new_scene();
  auto& card = scene.create_object("Card");
  auto& face = card.add_child("Face");
  face.set_active(false);
  auto& tint = face.add_component<test::Tint>();
  auto& own = card.add_component<test::Tint>();

  auto ctrl = std::make_shared<AnimationController>();
  AnimationState& s = ctrl->states.emplace_back();
  s.name = "Turn";
  s.clip.length = 1.0f;
  s.clip.curves = {
      curve("rotation", {{0.0f, 0, 0, 0}, {1.0f, 0, 180, 0}}),
      curve("position", {{0.0f, 0, -620, 0}, {0.5f, 0, 0, 0}}),
      curve("scale", {{0.0f, 0, 0, 0}, {0.5f, 1, 1, 1}}),
      curve("color", {{0.0f, 1, 1, 1, 0}, {1.0f, 1, 1, 1, 1}}),
      curve("Tint.fill_amount", {{0.0f, 0.0f}, {1.0f, 1.0f}}),
  };
  // The flag changes only near its key: at 0.25 s, half way there, Face is still inactive, and at
  // 0.5 s it is on.
  s.clip.curves.push_back(curve("active", {{0.0f, 0.0f}, {0.5f, 1.0f}}));
  s.clip.curves.back().path = "Face";
  // Both objects have a Tint, and the path decides which one is written. This curve changes the
  // child's red, while the one without a path changes the alpha of the card's own Tint.
  s.clip.curves.push_back(curve("color", {{0.0f, 0, 0, 0, 1}, {1.0f, 1, 0, 0, 1}}));
  s.clip.curves.back().path = "Face";
  auto& animator = card.add_component<Animator>();
  animator.set_controller(ctrl);

  for (int i = 0; i < 5; ++i) engine.step(0.05f);  // 0.25 s
  EXPECT_NEAR(card.transform().local_euler_angles().y, 45.0f, 1e-3f);
  EXPECT_NEAR(card.transform().local_position().y, -310.0f, 1e-2f);
  EXPECT_NEAR(card.transform().local_scale().x, 0.5f, 1e-5f);
  EXPECT_NEAR(own.color.a, 0.25f, 1e-5f) << "a field found by name on the animator's object";
  EXPECT_NEAR(own.fill_amount, 0.25f, 1e-5f);
  EXPECT_FALSE(face.active_self());
  EXPECT_NEAR(tint.color.r, 0.25f, 1e-5f) << "an inactive child's field is still written";

  for (int i = 0; i < 5; ++i) engine.step(0.05f);  // 0.5 s: keys reached
  EXPECT_TRUE(face.active_self());
  EXPECT_EQ(card.transform().local_position(), Vec3(0.0f));
  // Takes the time to 1.5 s, half a second past the clip's length.
  for (int i = 0; i < 20; ++i) engine.step(0.05f);  // past the end: held at the last keys
  EXPECT_NEAR(card.transform().local_euler_angles().y, 180.0f, 1e-3f);
  EXPECT_FLOAT_EQ(own.color.a, 1.0f);
  EXPECT_TRUE(animator.state_finished());
}

TEST(AnimationClips, MissingTargetsAreReportedAndTheRestPlays) {
  Engine engine;
  Scene& scene = engine.new_scene();
  auto& obj = scene.create_object("Banner");
  auto ctrl = std::make_shared<AnimationController>();
  AnimationState& s = ctrl->states.emplace_back();
  s.name = "Show";
  // The unknown field and the missing child path are each mixed in with a good curve. No length is
  // set, so the clip lasts 1 s by its keys, and after 0.5 s the scale must be half of 2, showing
  // that the bad targets did not stop it.
  s.clip.curves = {curve("scale", {{0.0f, 0, 0, 0}, {1.0f, 2, 2, 2}}), curve("no_such_field", {{0.0f, 1.0f}})};
  s.clip.curves.push_back(curve("position", {{0.0f, 0, 0, 0}, {1.0f, 0, 1, 0}}));
  s.clip.curves.back().path = "Missing/Child";
  obj.add_component<Animator>().set_controller(ctrl);
  for (int i = 0; i < 10; ++i) engine.step(0.05f);
  EXPECT_NEAR(obj.transform().local_scale().x, 1.0f, 1e-5f);
}
