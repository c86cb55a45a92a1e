// The lighting switcher on a small scene built in code: which treatment the
// scene opens in, what activating and deactivating a treatment changes and
// in which order, the cycle with its wrap-around, the player's choice kept
// per scene, the faults of an empty list or a start outside it, and the
// treatments refused for a value the look cannot take.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lighting/LightingSwitcher.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Fault.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "support/Temp_Folder.h"
#include "support/Trace_Lines.h"

namespace {

using platform::FogMode;
using platform::SceneObject;
using platform::Vec3;

// Writes "enable NAME" and "disable NAME" for its object into a shared log.
class Switch_Log : public platform::Component {
 public:
  // Borrowed from the scene that owns the log. It is set only after add_component has returned,
  // and both callbacks use it unchecked, so it must be in place before the object is first
  // enabled.
  std::vector<std::string>* log = nullptr;
  void on_enable() override { log->push_back("enable " + object().name()); }
  void on_disable() override { log->push_back("disable " + object().name()); }
};

// Gives each treatment its own sun: 0 has (10, 0, 0), 1 has (30, 30, 0) and 2 has (50, 60, 0)
// degrees. The angles must stay well apart, or expect_sun_at could not tell one treatment from the
// next.
Vec3 Sun_Angles(int i) { return {10.0f + 20.0f * static_cast<float>(i), 30.0f * static_cast<float>(i), 0.0f}; }

struct Lighting_Options {
  int treatments = 3;
  int starting = 0;
  std::vector<bool> cameras{};  // which treatments have a camera (default: all)
  std::optional<int> forced{};  // --lighting
  std::optional<int> stored{};  // the player's last choice in this scene
  // A treatment changed before the scene loads: its position and the change.
  std::pair<int, std::function<void(LightingSwitcher::SkyboxLightingPair&)>> spoil{-1, {}};
  std::filesystem::path trace{};  // the engine's trace file, opened before the load
};

// A scene "Town" with a sun, a light group "Lights_i" (authored active, so
// the switcher's hiding shows) and a camera "Camera_i" per treatment, an
// unrelated main camera, and the switcher; loaded, one frame run.
struct Lighting_Scene {
  std::vector<std::string> log;  // before the engine: its scene logs into it as it goes
  platform::Engine engine;
  LightingSwitcher* switcher = nullptr;
  SceneObject* sun = nullptr;
  SceneObject* main_camera = nullptr;
  std::vector<SceneObject*> lights, cameras;
  std::vector<std::shared_ptr<platform::Material>> skies;

  explicit Lighting_Scene(const Lighting_Options& o) {
    if (!o.trace.empty()) {
      EXPECT_TRUE(engine.trace().open(o.trace.string()));
    }
    engine.launch_options().lighting = o.forced;
    if (o.stored) engine.store().set_int(Save_Keys::Lighting_Index("Town"), *o.stored);
    engine.set_scene_builder("Town", [this, o](platform::Scene& s) {
      lights.clear();
      cameras.clear();
      skies.clear();
      sun = &s.create_object("Sun");
      sun->add_component<platform::Light>();
      main_camera = &s.create_object("Main_Camera");
      auto& root = s.create_object("Lighting");
      switcher = &root.add_component<LightingSwitcher>();
      switcher->startingIndex = o.starting;
      switcher->sunTransform = sun;
      for (int i = 0; i < o.treatments; ++i) {
        const std::string n = std::to_string(i);
        LightingSwitcher::SkyboxLightingPair t;
        skies.push_back(std::make_shared<platform::Material>());
        skies.back()->name = "Sky_" + n;
        t.skyBoxMaterial = skies.back();
        auto& group = root.add_child("Lights_" + n);
        group.add_component<Switch_Log>().log = &log;
        lights.push_back(&group);
        t.lightingObject = &group;
        if (o.cameras.empty() || o.cameras[static_cast<std::size_t>(i)]) {
          auto& cam = root.add_child("Camera_" + n);
          cam.add_component<Switch_Log>().log = &log;
          cameras.push_back(&cam);
          t.camera = &cam;
        } else {
          cameras.push_back(nullptr);
        }
        t.sunEulerAngles = Sun_Angles(i);
        t.fogColor = {0.1f * static_cast<float>(i), 0.2f, 0.3f, 1.0f};
        t.fogDensity = 0.01f * static_cast<float>(i + 1);
        t.fogMode = static_cast<FogMode>(1 + i % 3);
        if (i == o.spoil.first) o.spoil.second(t);
        switcher->treatments.push_back(t);
      }
    });
    EXPECT_TRUE(engine.load_scene_now("Town"));
    log.clear();  // the groups' first enable at load
    engine.step(platform::Time::fixed_dt);
  }

  // Looked up on each call, so that after a reload it gives the settings of the new scene.
  platform::RenderSettings& render() { return platform::RenderSettings::of(engine.scene()); }

  // Every part of the look that treatment i sets is its own.
  void expect_look_of(int i) {
    SCOPED_TRACE("treatment " + std::to_string(i));
    EXPECT_EQ(switcher->currentIndex, i);
    for (std::size_t k = 0; k < lights.size(); ++k) {
      // Checks every group, not just the chosen one: group i must be active and all others hidden.
      EXPECT_EQ(lights[k]->active_self(), static_cast<int>(k) == i) << "lights " << k;
      if (cameras[k]) {
        EXPECT_EQ(cameras[k]->active_self(), static_cast<int>(k) == i) << "camera " << k;
      }
    }
    // Compares the pointers, so it must be the very material the builder made for treatment i.
    EXPECT_EQ(render().skybox, skies[static_cast<std::size_t>(i)]);
    EXPECT_FLOAT_EQ(render().fog_color.r, 0.1f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(render().fog_density, 0.01f * static_cast<float>(i + 1));
    EXPECT_EQ(render().fog_mode, static_cast<FogMode>(1 + i % 3));
    expect_sun_at(i);
  }
  void expect_sun_at(int i) {
    const platform::Quat want = platform::quat_from_euler_degrees(Sun_Angles(i));
    // A quaternion and its negative are the same turn, hence the absolute value. The dot product
    // is the cosine of half the angle between the two, so 1e-4 allows about 1.6 degrees, far less
    // than the steps between the treatments' suns.
    EXPECT_NEAR(std::abs(glm::dot(sun->transform().local_rotation(), want)), 1.0f, 1e-4f) << "sun of treatment " << i;
  }
};

}  // namespace

// The starting treatment is switched off along with the others before it is switched on, which is
// why its camera and lights appear twice in the log.
TEST(LightingSwitcher, SceneStartDeactivatesEveryTreatmentInOrderThenActivatesTheStartingOne) {
  Lighting_Scene s({.treatments = 3, .starting = 1});
  s.expect_look_of(1);
  // Deactivation hides the camera before the lights; the start shows its
  // lights before its camera. (Groups already hidden log nothing.)
  EXPECT_EQ(s.log, (std::vector<std::string>{"disable Camera_0", "disable Lights_0", "disable Camera_1",
                                             "disable Lights_1", "disable Camera_2", "disable Lights_2",
                                             "enable Lights_1", "enable Camera_1"}));
  EXPECT_TRUE(s.main_camera->active_self()) << "a camera of no treatment is left alone";
  EXPECT_FALSE(s.render().fog) << "whether fog is on at all is not the switcher's";
}

// Starting at the last treatment makes the first press wrap, 2 to 0, and the fourth press wrap
// again after a full round.
TEST(LightingSwitcher, CyclingWrapsFromTheLastTreatmentToTheFirst) {
  Lighting_Scene s({.treatments = 3, .starting = 2});
  s.expect_look_of(2);
  for (int want : {0, 1, 2, 0}) {
    s.switcher->CycleTreatments();
    s.expect_look_of(want);
  }
}

TEST(LightingSwitcher, ASingleTreatmentCyclesOntoItself) {
  Lighting_Scene s({.treatments = 1, .starting = 0});
  // Drops the switches of the scene's start, so that the log shows the cycle alone.
  s.log.clear();
  s.switcher->CycleTreatments();
  EXPECT_EQ(s.log, (std::vector<std::string>{"disable Camera_0", "disable Lights_0", "enable Lights_0",
                                             "enable Camera_0"}));
  s.expect_look_of(0);
}

TEST(LightingSwitcher, ATreatmentWithoutACameraSwitchesOnlyLightsSkyFogAndSun) {
  Lighting_Scene s({.treatments = 2, .starting = 0, .cameras = {true, false}});
  s.switcher->CycleTreatments();
  // Camera_0 is now hidden and treatment 1 has none to show, so the main camera is the only one
  // left active.
  s.expect_look_of(1);
  EXPECT_FALSE(s.cameras[0]->active_self()) << "the camera of the treatment left is hidden";
  EXPECT_TRUE(s.main_camera->active_self());
  s.switcher->CycleTreatments();
  s.expect_look_of(0);
}

TEST(LightingSwitcher, DeactivatingTurnsTheSunToTheTreatmentBeingLeft) {
  Lighting_Scene s({.treatments = 3, .starting = 0});
  // Called directly on a treatment that is not the current one. The start left the sun at
  // treatment 0's angles, (10, 0, 0), so finding it at (50, 60, 0) can only come from this call.
  s.switcher->treatments[2].DeactivateTreatment(*s.sun);
  s.expect_sun_at(2);
  EXPECT_FALSE(s.lights[2]->active_self());
}

TEST(LightingSwitcher, OpensInTheForcedThenTheStoredThenTheAuthoredTreatment) {
  struct Case {
    const char* what;
    std::optional<int> forced, stored;
    int opens;
  };
  // The list has indices 0 to 2. In the last row 7 lies outside it, so the stored 2 is tried next;
  // in the row before, the stored 5 fails too and the authored 1 is left.
  const Case cases[] = {
      {"authored", {}, {}, 1},
      {"the player's last choice", {}, 2, 2},
      {"--lighting over the stored choice", 0, 2, 0},
      {"a stored choice outside the list is no choice", {}, 5, 1},
      {"--lighting outside the list falls back", 7, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene with its own engine for each row, so no stored choice carries over to the next.
    Lighting_Scene s({.treatments = 3, .starting = 1, .forced = c.forced, .stored = c.stored});
    s.expect_look_of(c.opens);
  }
}

TEST(LightingSwitcher, TheChoiceIsStoredUnderTheScenesKeyAndOpensTheNextVisit) {
  Lighting_Scene s({.treatments = 3, .starting = 0});
  const std::string key = Save_Keys::Lighting_Index("Town");
  EXPECT_FALSE(s.engine.store().has(key)) << "opening the scene is no choice";
  // Two presses go from 0 over 1 to 2, which differs from the authored start 0, so the second
  // visit shows which of the two was used.
  s.switcher->CycleTreatments();
  s.switcher->CycleTreatments();
  EXPECT_EQ(s.engine.store().get_int(key), 2);
  ASSERT_TRUE(s.engine.load_scene_now("Town"));
  // The switcher picks its treatment in the first frame, so the look can be checked only after a
  // step.
  s.engine.step(platform::Time::fixed_dt);
  s.expect_look_of(2);
}

TEST(LightingSwitcher, AnEmptyListOrAStartOutsideItKeepsTheAuthoredLook) {
  // 3 is the first index past the end and -1 the last one before the beginning.
  for (const int starting : {3, -1}) {
    SCOPED_TRACE(starting);
    Lighting_Scene s({.treatments = 3, .starting = starting});
    for (auto* l : s.lights) EXPECT_TRUE(l->active_self()) << "nothing was switched";
    EXPECT_FALSE(s.render().skybox);
    s.switcher->CycleTreatments();
    // From either start the first press lands on treatment 0. It must also hide groups 1 and 2,
    // which were still active as authored.
    s.expect_look_of(0);
  }
  // With no treatment at all, a press must neither move the index nor store a choice.
  Lighting_Scene empty({.treatments = 0});
  empty.switcher->CycleTreatments();
  EXPECT_EQ(empty.switcher->currentIndex, 0);
  EXPECT_FALSE(empty.engine.store().has(Save_Keys::Lighting_Index("Town")));
}

// A treatment the look cannot take is refused as the scene loads, with a
// fault naming it: its lights are hidden, the scene never opens in it and the
// cycle passes over it, so nothing is ever half switched.
TEST(LightingSwitcher, ATreatmentWithABadValueIsRefusedWhenTheSceneLoads) {
  struct Case {
    const char* what;
    std::function<void(LightingSwitcher::SkyboxLightingPair&)> spoil;
  };
  const Case cases[] = {
      {"fog mode 0", [](auto& t) { t.fogMode = static_cast<FogMode>(0); }},
      {"fog mode 4", [](auto& t) { t.fogMode = static_cast<FogMode>(4); }},
      {"fog density", [](auto& t) { t.fogDensity = -0.5f; }},
      {"fog colour", [](auto& t) { t.fogColor.g = 1.5f; }},
      {"sky material", [](auto& t) { t.skyBoxMaterial.reset(); }},
      {"lighting object", [](auto& t) { t.lightingObject = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Temp_Folder folder("curbside-lighting");
    // Treatment 1 spoilt as authored; the player last chose it.
    Lighting_Scene s(
        {.treatments = 3, .starting = 0, .stored = 1, .spoil = {1, c.spoil}, .trace = folder.path() / "stored.jsonl"});
    if (s.switcher->treatments[1].lightingObject) {
      EXPECT_FALSE(s.lights[1]->active_self()) << "the refused treatment's lights are hidden";
    } else {
      s.lights[1]->set_active(false);  // a group of no treatment: not the switcher's to hide
    }
    EXPECT_FALSE(s.cameras[1]->active_self());
    s.expect_look_of(0);
    s.switcher->CycleTreatments();
    s.expect_look_of(2);
    s.switcher->CycleTreatments();
    s.expect_look_of(0);
    // Authored to start in it, the scene opens in the next one instead.
    Lighting_Scene started(
        {.treatments = 3, .starting = 1, .spoil = {1, c.spoil}, .trace = folder.path() / "started.jsonl"});
    if (!started.switcher->treatments[1].lightingObject) started.lights[1]->set_active(false);
    started.expect_look_of(2);
    s.engine.trace().close();
    started.engine.trace().close();
    for (const char* name : {"stored.jsonl", "started.jsonl"}) {
      const auto faults = test::trace_events(folder.path() / name, "fault");
      ASSERT_EQ(faults.size(), 1u) << "one fault at each load: " << name;
      EXPECT_NE(faults[0].dump().find("treatment 1"), std::string::npos) << faults[0].dump();
    }
  }
}

TEST(LightingSwitcher, ATreatmentThatBreaksLaterIsPassedOverBeforeAnythingChanges) {
  Lighting_Scene s({.treatments = 3, .starting = 0});
  s.switcher->treatments[1].fogMode = static_cast<FogMode>(0);
  s.switcher->CycleTreatments();
  s.expect_look_of(2);
  // Activated on its own, it changes nothing before it refuses.
  const auto sky = s.render().skybox;
  EXPECT_THROW(s.switcher->treatments[1].ActivateTreatment(s.render(), *s.sun), platform::Fault);
  EXPECT_FALSE(s.lights[1]->active_self());
  EXPECT_EQ(s.render().skybox, sky);
  s.expect_look_of(2);
  // With no other treatment to go to, the cycle keeps the look.
  s.switcher->treatments[0].lightingObject = nullptr;
  s.switcher->CycleTreatments();
  s.expect_look_of(2);
}

TEST(LightingSwitcher, EveryActivationWritesATraceLine) {
  test::Temp_Folder folder("curbside-lighting");
  const auto file = folder.path() / "trace.jsonl";
  {
    Lighting_Scene s({.treatments = 3, .starting = 2, .trace = file});
    s.switcher->CycleTreatments();
    s.switcher->CycleTreatments();
  }
  std::vector<int> indices;
  for (const auto& j : test::trace_events(file, "lighting")) indices.push_back(j.value("index", -1));
  EXPECT_EQ(indices, (std::vector<int>{2, 0, 1}));
}
