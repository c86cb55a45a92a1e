// Scene loads, asynchronous progress, sequences and physics steps against time.
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using platform::Engine;
using platform::Sequence;

namespace {

constexpr float kFrame = 1.0f / 60;

// The request comes from inside the component that the load will destroy. If the scene were
// replaced within load_scene, the assignment after it would write into a dead object.
struct Loader : platform::Component {
  std::string target;
  bool ran_after_request = false;
  void on_frame() override {
    engine().load_scene(target);
    ran_after_request = true;  // the load waits for the end of the frame
  }
};

// Holds one wait of each kind: count_frames resumes once per frame and has no end of its own,
// while wait_two_seconds depends on scaled time.
struct Waiter : platform::Component {
  int frames = 0;
  bool seconds_done = false;
  Sequence count_frames() {
    for (;;) {
      co_await platform::next_frame();
      ++frames;
    }
  }
  Sequence wait_two_seconds() {
    co_await platform::wait_seconds(2.0f);
    seconds_done = true;
  }
};

struct Stepper : platform::Component {
  int steps = 0;
  void on_physics_step() override { ++steps; }
};

}  // namespace

TEST(SceneLoad, TakesEffectAtTheEndOfTheFrameAndCodeAfterTheRequestStillRuns) {
  Engine engine;
  bool next_built = false;
  engine.set_scene_builder("Next", [&](platform::Scene&) { next_built = true; });
  auto& scene = engine.new_scene("First");
  auto& l = scene.create_object("loader").add_component<Loader>();
  l.target = "Next";
  // Taken before the step, because the load leaves l dangling; only the handle can still be asked
  // afterwards.
  platform::Ref<Loader> handle(l);
  engine.step(kFrame);
  EXPECT_TRUE(next_built);
  EXPECT_EQ(engine.scene().name(), "Next");
  EXPECT_FALSE(handle.valid());  // nothing survives a load
}

TEST(SceneLoad, AsyncProgressStaysAtOrBelowNinetyPercentUntilActivation) {
  Engine engine;
  // The position in this list is the scene's index, so load_scene_async(1) below means "Target".
  engine.set_scene_list({"Start", "Target"});
  engine.set_scene_builder("Target", [](platform::Scene&) {});
  engine.new_scene("Start", 0);
  auto op = engine.load_scene_async(1);
  std::vector<float> seen;
  // The limit of 20 keeps a load that never finishes from hanging the test. The name is checked
  // before each step, so the old scene must stay current right up to the step that sets done.
  for (int i = 0; i < 20 && !op->done; ++i) {
    EXPECT_EQ(engine.scene().name(), "Start");
    engine.step(kFrame);
    seen.push_back(op->progress);
  }
  ASSERT_TRUE(op->done);
  EXPECT_EQ(engine.scene().name(), "Target");
  EXPECT_GE(seen.size(), 3u);  // progress is reported over several frames
  // Skips the last sample, which was taken after activation and so is beyond 0.9. Writing i + 1 on
  // the left avoids size() - 1, which would wrap round on an empty vector.
  for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
    EXPECT_LE(seen[i], 0.9f);
    EXPECT_GT(seen[i], 0.0f);
  }
  // The last sample but one is the final report before activation, so the load must have reached
  // the full 0.9 by then.
  EXPECT_FLOAT_EQ(seen[seen.size() - 2], 0.9f);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
}

TEST(SceneLoad, AsyncLoadWithoutActivationHoldsAtNinetyPercent) {
  Engine engine;
  engine.set_scene_builder("Target", [](platform::Scene&) {});
  engine.new_scene("Start");
  auto op = engine.load_scene_async("Target");
  // Set before the first step, so that no frame can activate the scene early. Once it is allowed
  // again, a single step has to finish the load.
  op->allow_activation = false;
  for (int i = 0; i < 10; ++i) engine.step(kFrame);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_EQ(engine.scene().name(), "Start");
  op->allow_activation = true;
  engine.step(kFrame);
  EXPECT_TRUE(op->done);
  EXPECT_EQ(engine.scene().name(), "Target");
}

TEST(Sequences, SecondsStandStillAtTimeScaleZeroWhileFrameWaitsGoOn) {
  Engine engine;
  auto& scene = engine.new_scene();
  auto& w = scene.create_object("w").add_component<Waiter>();
  w.start_sequence(w.count_frames());
  w.start_sequence(w.wait_two_seconds());
  engine.set_time_scale(0.0f);
  for (int i = 0; i < 300; ++i) engine.step(kFrame);  // five real seconds
  EXPECT_EQ(w.frames, 300);
  EXPECT_FALSE(w.seconds_done);
  engine.set_time_scale(1.0f);
  // 119 frames make 119/60 = 1.98 s, just short of the two seconds. The 120th reaches 2.0 only up
  // to float rounding, so two more steps are given before the check.
  for (int i = 0; i < 119; ++i) engine.step(kFrame);
  EXPECT_FALSE(w.seconds_done);
  engine.step(kFrame);
  engine.step(kFrame);
  EXPECT_TRUE(w.seconds_done);
}

TEST(Sequences, DieWhenTheirObjectIsDeactivated) {
  Engine engine;
  auto& scene = engine.new_scene();
  auto& obj = scene.create_object("w");
  auto& w = obj.add_component<Waiter>();
  w.start_sequence(w.count_frames());
  engine.step(kFrame);
  // No step runs between the two calls, so the sequence has to be dropped by the deactivation
  // itself. Reactivating does not restart it: frames keeps the 1 from the single step before.
  obj.set_active(false);
  obj.set_active(true);
  for (int i = 0; i < 5; ++i) engine.step(kFrame);
  EXPECT_EQ(w.frames, 1);
  EXPECT_FALSE(w.has_sequences());
}

TEST(Physics, FixedStepsFollowScaledTime) {
  struct Case {
    float scale;
    int expected_steps;  // over one real second at 60 frames
  };
  // Each case gets a new engine, so no leftover time carries over. At scale 0.2, 60 frames give 60
  // × 1/60 × 0.2 = 0.2 s, which is 12 steps of 1/60 s.
  for (const Case c : {Case{1.0f, 60}, Case{0.5f, 30}, Case{0.2f, 12}, Case{0.0f, 0}}) {
    Engine engine;
    auto& s = engine.new_scene().create_object("s").add_component<Stepper>();
    engine.set_time_scale(c.scale);
    for (int i = 0; i < 60; ++i) engine.step(kFrame);
    EXPECT_EQ(s.steps, c.expected_steps) << "time scale " << c.scale;
  }
}

TEST(Physics, ASlowFrameIsCappedInsteadOfPilingUpSteps) {
  Engine engine;
  auto& s = engine.new_scene().create_object("s").add_component<Stepper>();
  // The frame time is cut to max_dt before it is turned into steps: 0.05 s at 60 steps a second
  // gives 3, where the full second would have given 60.
  engine.step(1.0f);  // a one-second hitch
  EXPECT_EQ(s.steps, 3);  // 50 ms worth
  EXPECT_FLOAT_EQ(engine.time().dt, platform::Time::max_dt);
}
