// The level seen from above (--overview): one camera looking straight down
// on the whole of the chosen level, north up, and no HUD over it.
#include <gtest/gtest.h>

#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "session/Vexa_Park_Place.h"
#include "session/Vexa_SceneManager.h"

TEST(Level_Overview, OneCameraLooksDownOnTheWholeLevel) {
  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content", 2}};
  Save_Manager::Set_Save_System(engine);
  engine.store().set_int(Save_Keys::is_Tutorial_played_new, 1);
  engine.store().set_int(Save_Keys::Selected_Level_Difficulty, 4);
  engine.launch_options().level_index = 6;  // a long level: a turn round, then back
  engine.launch_options().overview = true;
  ASSERT_TRUE(engine.load_scene_now("Map"));
  engine.step(1.0f / 60.0f);

  std::vector<platform::Camera*> screen;
  for (auto* c : platform::Camera::draw_order(engine.scene()))
    if (!c->target_texture) screen.push_back(c);
  ASSERT_EQ(screen.size(), 1u);
  const platform::Camera& eye = *screen.front();
  EXPECT_TRUE(eye.orthographic);
  EXPECT_GT(glm::dot(eye.transform().forward(), platform::Vec3(0, -1, 0)), 0.999f);
  EXPECT_GT(glm::dot(eye.transform().up(), platform::Vec3(0, 0, 1)), 0.999f) << "north at the top";
  // Everything the level is made of falls inside a 16:9 picture.
  const auto& m = *engine.scene().find_component<Vexa_SceneManager>();
  std::vector<platform::Vec3> parts = m.Current_level_Park_Place_Turn_Points;
  parts.push_back(m.Active_Park_Place->transform().position());
  for (const auto& p : parts) {
    EXPECT_LE(std::abs(p.z - eye.transform().position().z), eye.orthographic_size);
    EXPECT_LE(std::abs(p.x - eye.transform().position().x), eye.orthographic_size * 16.0f / 9.0f);
  }
  for (const auto* canvas : engine.scene().find_components<platform::Canvas>(true)) EXPECT_FALSE(canvas->enabled());
}
