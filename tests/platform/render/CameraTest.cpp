// Cameras: projection, rays through screen points, draw order, targets.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/TempContent.h"
#include "platform/resources/Resources.h"

using namespace platform;

TEST(Cameras, RaysThroughScreenPointsAndBack) {
  Engine engine;
  Scene& scene = engine.new_scene();
  auto& obj = scene.create_object("Main Camera");
  obj.transform().set_local_position(Vec3(0.0f, 10.0f, -10.0f));
  // From 10 up and 10 back, a pitch of 45 degrees points the view exactly at the world origin.
  obj.transform().set_local_euler_angles(Vec3(45.0f, 0.0f, 0.0f));  // pitched down
  auto& cam = obj.add_component<Camera>();
  const Vec2 screen(2340.0f, 1080.0f);

  const Ray centre = cam.screen_point_to_ray(screen * 0.5f, screen);
  EXPECT_NEAR(glm::dot(centre.direction, obj.transform().forward()), 1.0f, 1e-4f);
  // The centre ray meets the ground at the origin.
  const float t = -centre.origin.y / centre.direction.y;
  // t solves origin.y + t * direction.y = 0: with a start near y = 10 and direction.y = -0.707 it
  // is about 14.1, which also cancels the -10 in z.
  const Vec3 hit = centre.origin + centre.direction * t;
  EXPECT_NEAR(hit.x, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.z, 0.0f, 1e-3f);

  // Right of centre on screen is +x in the world; top is farther away.
  const Ray right = cam.screen_point_to_ray(Vec2(2000.0f, 540.0f), screen);
  EXPECT_GT(right.direction.x, 0.0f);
  // A y of 1000 out of 1080 lies near the top, so screen y grows upwards.
  const Ray top = cam.screen_point_to_ray(Vec2(1170.0f, 1000.0f), screen);
  EXPECT_GT(top.direction.y, centre.direction.y);

  const Vec3 world(3.0f, 0.0f, 5.0f);
  const Vec3 px = cam.world_to_screen_point(world, screen);
  // Dropping the depth leaves only a line of sight, so the check compares directions from the
  // ray's own origin instead of points.
  const Ray back = cam.screen_point_to_ray(Vec2(px), screen);
  const Vec3 to_world = glm::normalize(world - back.origin);
  EXPECT_NEAR(glm::dot(back.direction, to_world), 1.0f, 1e-4f);
  EXPECT_GT(px.z, 0.0f) << "in front of the camera";
}

TEST(Cameras, MainCameraDrawOrderAndSharedTargets) {
  // Declared before the engine so that it is destroyed after it; the files must be written before
  // the scene is loaded.
  test::TempContent content;
  content.write("resources/Mirrors/Rear.json", R"({"class": "RenderTexture", "width": 256, "height": 128})");
  content.write("scenes/Road.json", R"({"objects": [
      {"name": "Far", "components": [{"type": "Camera", "depth": 5}]},
      {"name": "Player Camera", "tag": "MainCamera", "components": [{"type": "Camera", "depth": -1, "far_clip": 200}]},
      {"name": "Rear_Camera", "components": [{"type": "Camera", "depth": 9, "target_texture": "Mirrors/Rear"}]},
      {"name": "Off", "active": false, "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
  Engine engine(content.config());
  ASSERT_TRUE(engine.load_scene_now("Road"));
  Scene& scene = engine.scene();
  // Two objects carry the MainCamera tag; the inactive "Off" has to be passed over.
  Camera* main = Camera::main(scene);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->object().name(), "Player Camera");
  EXPECT_FLOAT_EQ(main->far_clip, 200.0f);

  std::vector<std::string> order;
  for (Camera* c : Camera::draw_order(scene)) order.push_back(c->object().name());
  // Rear_Camera comes first despite the highest depth, 9, because cameras with a target texture go
  // before those that draw to the screen. The rest follow by rising depth, -1 then 5, and the
  // inactive camera is left out.
  EXPECT_EQ(order, (std::vector<std::string>{"Rear_Camera", "Player Camera", "Far"}));

  Camera* rear = scene.find("Rear_Camera")->get_component<Camera>();
  ASSERT_TRUE(rear->target_texture);
  EXPECT_EQ(rear->target_texture, RenderTexture::load(engine.resources(), "Mirrors/Rear")) << "one target per path";
  EXPECT_EQ(rear->target_texture->name(), "Mirrors/Rear");
  // 256 / 128 = 2, whereas the screen size passed in would give about 2.17.
  EXPECT_FLOAT_EQ(rear->aspect(Vec2(2340.0f, 1080.0f)), 2.0f) << "a target camera takes the target's shape";

  main->set_enabled(false);
  // The active but untagged "Far" is no fallback, so callers must be ready for null.
  EXPECT_EQ(Camera::main(scene), nullptr);
}
