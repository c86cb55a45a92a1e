// The ghost of a level's best drive, in the driving scene itself: a drive
// that sets the best time leaves its ghost beside the save, the next drive
// of the level shows it as a see-through car without a collider that keeps
// to the recorded drive, the settings' switch hides it at once, and a bad
// file costs one warning and no ghost while the drive goes on.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "controls/Vexa_CarControllerV3.h"
#include "persistence/Ghost_File.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/store/PreferenceStore.h"
#include "session/Ghost_Car.h"
#include "session/Vexa_SceneManager.h"
#include "support/Temp_Folder.h"
#include "support/Trace_Lines.h"

namespace {

namespace fs = std::filesystem;

// Difficulty 1, level 2: a short drive to a bay.
constexpr int Difficulty = 1, Level = 2;
constexpr float Dt = 1.0f / 60.0f;

class Ghost_CarTest : public ::testing::Test {
 protected:
  Ghost_CarTest() {
    store.open(folder.path() / "save");
    Save_Manager::Set_Save_System(engine);
    store.set_int(Save_Keys::is_Tutorial_played_new, 1);
    store.set_int(Save_Keys::Selected_Level_Difficulty, Difficulty);
    engine.launch_options().autopilot = true;
    engine.launch_options().level_index = Level;
  }
  ~Ghost_CarTest() override { platform::Trace::close(); }

  Ghost_Car& drive() {
    EXPECT_TRUE(engine.load_scene_now("Map"));
    engine.step(Dt);
    return *engine.scene().find_component<Ghost_Car>();
  }
  // Runs the drive until the win scene, at most a minute.
  bool park() {
    for (int i = 0; i < 60 * 60 && engine.scene().name() == "Map"; ++i) engine.step(Dt);
    return engine.scene().name() == "Win_Scene";
  }
  fs::path ghost_file() const { return Ghost_File::Path(folder.path() / "save", Difficulty, Level); }

  test::Temp_Folder folder{"curbside-ghost-car"};
  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content", 2}};
  platform::PreferenceStore& store = engine.store();
};

TEST_F(Ghost_CarTest, TheBestDriveIsTheNextDrivesSeeThroughGhost) {
  EXPECT_EQ(drive().Ghost_Object(), nullptr) << "no ghost before the level was ever won";
  ASSERT_TRUE(park());
  ASSERT_TRUE(fs::exists(ghost_file()));
  std::string why;
  const auto kept = Ghost_File::Read(ghost_file(), Difficulty, Level, why);
  ASSERT_TRUE(kept) << why;
  EXPECT_FLOAT_EQ(kept->seconds, store.get_float(Save_Keys::Best_Time(Difficulty, Level)));

  const fs::path trace = folder.path() / "trace.jsonl";
  platform::Trace::open(trace.string());
  Ghost_Car& ghost = drive();
  platform::Trace::close();
  ASSERT_TRUE(ghost.Ghost_Object());
  const platform::SceneObject& car = *ghost.Ghost_Object();
  EXPECT_TRUE(car.get_components_in_children<platform::Collider>(true).empty()) << "nothing to run into";
  const auto drawers = car.get_components_in_children<platform::MeshDrawer>(true);
  ASSERT_FALSE(drawers.empty());
  for (const auto* d : drawers)
    for (int i = 0; i < d->material_count(); ++i) {
      EXPECT_EQ(d->shared_material(i)->shader, "transparent");
      EXPECT_LT(d->shared_material(i)->color.a, 1.0f);
    }
  int ghost_lines = 0;
  for (const auto& e : test::trace_lines(trace))
    if (e.value("event", "") == "ghost") {
      ++ghost_lines;
      EXPECT_EQ(e["difficulty"], Difficulty);
      EXPECT_EQ(e["level"], Level);
      EXPECT_FLOAT_EQ(e["seconds"].get<float>(), kept->seconds);
    }
  EXPECT_EQ(ghost_lines, 1);

  // The autopilot drives the same way again, so the ghost keeps beside the car.
  auto& player = engine.scene().find_component<Vexa_SceneManager>()->activePlayerVehicle->object();
  float apart = 0.0f;
  for (int i = 0; i < 10 * 60; ++i) {
    engine.step(Dt);
    apart = std::max(apart, glm::distance(car.transform().position(), player.transform().position()));
  }
  EXPECT_LT(apart, 1.0f);

  // Switched off in the settings: gone at once, and back when switched on.
  store.set_int(Save_Keys::Ghost_On, 0);
  engine.step(Dt);
  EXPECT_FALSE(car.active_self());
  store.set_int(Save_Keys::Ghost_On, 1);
  engine.step(Dt);
  EXPECT_TRUE(car.active_self());

  // As fast as the best, not faster: the ghost is kept as it was.
  const auto written = fs::last_write_time(ghost_file());
  ASSERT_TRUE(park());
  EXPECT_EQ(fs::last_write_time(ghost_file()), written);
}

TEST_F(Ghost_CarTest, GhostsSwitchedOffShowNone) {
  drive();
  ASSERT_TRUE(park());
  store.set_int(Save_Keys::Ghost_On, 0);
  EXPECT_EQ(drive().Ghost_Object(), nullptr);
}

TEST_F(Ghost_CarTest, ABadGhostFileCostsOneWarningAndNoGhost) {
  fs::create_directories(ghost_file().parent_path());
  std::ofstream(ghost_file(), std::ios::binary) << "CBGH this is no ghost";
  testing::internal::CaptureStderr();
  Ghost_Car& ghost = drive();
  for (int i = 0; i < 30; ++i) engine.step(Dt);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ghost.Ghost_Object(), nullptr);
  std::size_t warnings = 0;
  for (std::size_t at = log.find("ghost:"); at != std::string::npos; at = log.find("ghost:", at + 1)) ++warnings;
  EXPECT_EQ(warnings, 1u) << log;
  EXPECT_NE(log.find(ghost_file().string()), std::string::npos) << log;
  EXPECT_TRUE(park()) << "the drive goes on";
}

}  // namespace
