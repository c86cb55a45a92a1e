#pragma once
// A small driving scene built in code, laid out like "Map": the session
// manager with its time limits, the five level trees with a tutorial and a
// few levels per difficulty level, a HUD canvas with the labels and pictures
// the guidance writes, a loss panel, and a stand-in player car with its four
// check points. Each test sets the store first, then loads the scene.
//
//   store.set_int("is_Tutorial_played_new", 1);
//   auto& manager = load_map();
//   EXPECT_TRUE(level(Turn_Points, 1, manager.selected_level_index).active_self());
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/Temp_Folder.h"
#include "support/Trace_Lines.h"
#include "controls/Vexa_CarControllerV3.h"
#include "controls/Vexa_UIDashboardDisplay.h"
#include "persistence/Save_Manager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/Time_Manager.h"
#include "session/Park_Place_Cues.h"
#include "session/Vexa_Park_Place.h"
#include "session/Vexa_SceneManager.h"

namespace session_test {

namespace fs = std::filesystem;
using platform::SceneObject;
using platform::Vec3;

inline constexpr const char* Turn_Points = "Turn Points";
inline constexpr const char* Park_Places = "Park Places";
inline constexpr const char* Blocks = "Blocks";
inline constexpr const char* Traffic = "Traffic";
inline constexpr const char* Spawn_Points = "Spawn_Points";
inline constexpr float Frame = 1.0f / 60.0f;

using test::Temp_Folder;

class Session_Fixture : public ::testing::Test {
 protected:
  // With own_content the engine reads content from content_dir(), which the
  // test fills; otherwise from the game's content folder.
  explicit Session_Fixture(bool own_content = false) : engine(config(own_content)) {
    store.open(folder.path() / "save");
    // The loading scene seeds every save before a drive.
    Save_Manager::Set_Save_System(engine);
    platform::Trace::open(trace_file().string());
    // Scenes the drive may request; they only need to exist.
    for (const char* name : {"Win_Scene", "Card_Scene_1", "Garage"})
      engine.set_scene_builder(name, [](platform::Scene&) {});
  }
  ~Session_Fixture() override {
    platform::Trace::close();
  }

  fs::path trace_file() const { return folder.path() / "trace.jsonl"; }
  fs::path content_dir() const { return folder.path() / "content"; }
  // Writes a resource file of the test's own content ("Cars/Car_1" -> .json).
  void write_resource(const std::string& path, const nlohmann::json& j) const {
    const fs::path file = content_dir() / "resources" / (path + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << j.dump(1);
  }

  // Every trace line of one event kind so far. Reading closes the file, so
  // the lines read are kept and the file starts afresh.
  std::vector<nlohmann::json> trace(const std::string& event) {
    platform::Trace::close();
    for (auto& j : test::trace_lines(trace_file())) traced_.push_back(std::move(j));
    platform::Trace::open(trace_file().string());
    std::vector<nlohmann::json> out;
    for (const auto& j : traced_)
      if (j.value("event", "") == event) out.push_back(j);
    return out;
  }

  // Forgets the trace lines so far.
  void forget_trace() {
    trace("");
    traced_.clear();
  }

  // The number of levels of each level position (0 = the tutorial).
  std::array<int, 6> levels{1, 2, 2, 3, 2, 2};
  bool is_level_on = true;
  // A stand-in player car ("Player_Car") registered directly with the manager.
  bool stand_in_car = true;
  // Adds more to the scene before it wakes (pickups, places, a lever...).
  std::function<void(platform::Scene&)> extra;

  // Builds the scene from the options above and loads it as "Map"; every
  // on_create has run when this returns, no frame yet.
  Vexa_SceneManager& load_map() {
    engine.set_scene_builder("Map", [this](platform::Scene& s) { build(s); });
    EXPECT_TRUE(engine.load_scene_now("Map"));
    return manager();
  }

  Vexa_SceneManager& manager() const {
    return *engine.scene().find("_VexaSceneManager")->get_component<Vexa_SceneManager>();
  }
  SceneObject& root(const std::string& name) const { return *engine.scene().find_including_inactive(name); }
  SceneObject& level(const std::string& tree, int position, int index) const {
    return root(tree).child(position).child(index);
  }
  SceneObject& hud_object() const { return *engine.scene().find("VexaCanvas"); }
  Vexa_UIDashboardDisplay& hud() const { return *hud_object().get_component<Vexa_UIDashboardDisplay>(); }
  SceneObject& car_object() const { return *engine.scene().find_including_inactive("Player_Car"); }
  Vexa_CarControllerV3& car() const { return *car_object().get_component<Vexa_CarControllerV3>(); }
  platform::Text& distance_label() const {
    return *engine.scene().find_including_inactive("Turn_Direction_Distance")->get_component<platform::Text>();
  }
  SceneObject& direction_picture() const { return *engine.scene().find_including_inactive("TurnDirection"); }

  // Where the parking place of a level stands.
  static Vec3 place_center(int position, int index) {
    return Vec3(1000.0f * position + 100.0f * index, 0.5f, 500.0f);
  }
  Vexa_Park_Place& place(int position, int index) const {
    return *level(Park_Places, position, index).get_component<Vexa_Park_Place>();
  }

  // Puts the car at a point on the ground, with its corners 1 x 2 units away.
  void place_car(float x, float z) { car_object().transform().set_position(Vec3(x, 0.0f, z)); }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.step(Frame);
  }

  Temp_Folder folder;
  platform::Engine engine;
  platform::PreferenceStore& store = engine.store();

 private:
  platform::EngineConfig config(bool own_content) const {
    return platform::EngineConfig{own_content ? content_dir().string() : std::string(CURBSIDE_SOURCE_DIR "/content"), 2};
  }

  std::vector<nlohmann::json> traced_;

  // One tree: root -> level positions 0..5 -> levels; every level object
  // inactive, as the driving scene authors them. `fill` adds to each level.
  SceneObject& tree(platform::Scene& s, const std::string& name,
                    const std::function<void(SceneObject&, int, int)>& fill) {
    SceneObject& r = s.create_object(name);
    r.set_active(false);
    for (int position = 0; position < 6; ++position) {
      SceneObject& difficulty = r.add_child(std::to_string(position));
      difficulty.set_active(false);
      for (int index = 0; index < levels[static_cast<std::size_t>(position)]; ++index) {
        SceneObject& lvl = difficulty.add_child("Level_" + std::to_string(index));
        lvl.set_active(false);
        if (fill) fill(lvl, position, index);
      }
    }
    return r;
  }

  void build(platform::Scene& s) {
    SceneObject& manager_object = s.create_object("_VexaSceneManager");
    auto& m = manager_object.add_component<Vexa_SceneManager>();
    auto& limits = manager_object.add_component<Time_Manager>();
    limits.Difficulty_1 = {90, 80};
    limits.Difficulty_2 = {85, 75};
    limits.Difficulty_3 = {80, 70, 60};
    limits.Difficulty_4 = {75, 65};
    limits.Difficulty_5 = {70, 60};
    m.Is_Level_On = is_level_on;

    // Each level's route: two turn points far apart, named by their
    // direction digit, each with one pass marker on it.
    SceneObject& turns = tree(s, Turn_Points, [](SceneObject& lvl, int position, int index) {
      for (int k = 0; k < 2; ++k) {
        SceneObject& point = lvl.add_child(std::to_string(k + 1) + "_point");
        point.transform().set_position(Vec3(1000.0f * position + 100.0f * index, 0.0f, 200.0f * (k + 1)));
        point.add_child("Marker");
      }
    });
    // Each level's parking place: a 4 x 6 box (x by z) at the level's spot.
    SceneObject& places = tree(s, Park_Places, [](SceneObject& lvl, int position, int index) {
      lvl.transform().set_position(place_center(position, index));
      auto& drawer = lvl.add_component<platform::MeshDrawer>();
      auto look = std::make_shared<platform::Material>();
      look->name = "Park_Place";
      drawer.add_material(look);
      auto& box = lvl.add_component<platform::Collider>();
      box.size = Vec3(4.0f, 2.0f, 6.0f);
      box.is_trigger = true;
      lvl.add_child("Arrow");
      lvl.add_component<Vexa_Park_Place>();
      // Its shape cues: the solid outline, the badge and a mark in each corner.
      auto painted = [](SceneObject& parent, const std::string& name, Vec3 at, bool active) -> SceneObject& {
        SceneObject& o = parent.add_child(name);
        o.transform().set_local_position(at);
        o.add_component<platform::MeshDrawer>().add_material(std::make_shared<platform::Material>());
        o.set_active(active);
        return o;
      };
      auto& cues = lvl.add_component<Park_Place_Cues>();
      cues.Solid_Outline = &painted(lvl, "Solid_Outline", Vec3(0.0f), false);
      cues.P_Badge = &painted(lvl, "P_Badge", Vec3(0.0f, 3.0f, 0.0f), false);
      SceneObject& marks = lvl.add_child("Corner_Marks");
      for (int k = 0; k < 4; ++k) {
        SceneObject& mark = painted(marks, "Mark_" + std::to_string(k), Vec3(k % 2 ? 1.6f : -1.6f, 0.0f, k < 2 ? 2.6f : -2.6f), true);
        painted(mark, "Fill", Vec3(0.0f), false);
        cues.Corner_Marks.emplace_back(&mark);
      }
    });
    SceneObject& blocks = tree(s, Blocks, nullptr);
    SceneObject& traffic = tree(s, Traffic, nullptr);
    // Found by name, so its root is active; nothing switches it on.
    tree(s, Spawn_Points, [](SceneObject& lvl, int position, int index) {
      lvl.transform().set_position(Vec3(1000.0f * position + 100.0f * index, 0.0f, 0.0f));
    }).set_active(true);
    SceneObject& all_traffic = s.create_object("All_Traffic");
    all_traffic.set_active(false);
    SceneObject& loss = s.create_object("LooseCanvas");
    loss.set_active(false);

    m.Turn_points_Container.reset(&turns);
    m.Park_Place_Container.reset(&places);
    m.Blocks_Container.reset(&blocks);
    m.Current_Traffic.reset(&traffic);
    m.All_Traffic.reset(&all_traffic);
    m.LooseCanvas.reset(&loss);

    SceneObject& canvas = s.create_object("VexaCanvas");
    canvas.add_component<platform::Canvas>();
    auto& display = canvas.add_component<Vexa_UIDashboardDisplay>();
    SceneObject& direction = canvas.add_child("TurnDirection");
    direction.set_active(false);
    display.TurnDirection.reset(&direction.add_component<platform::Image>());
    canvas.add_child("Turn_Direction_Distance").add_component<platform::Text>();
    SceneObject& arrow = canvas.add_child("Tutorial_Arrow");
    display.Tutorial_Arrow.reset(&arrow.add_component<platform::Image>());
    arrow.add_component<platform::Animator>();
    SceneObject& feedback = canvas.add_child("Feedback_Image");
    display.Feedback_Image.reset(&feedback.add_component<platform::Image>());
    feedback.add_component<platform::Animator>();

    if (stand_in_car) add_stand_in_car(s, m);
    if (extra) extra(s);
  }

  void add_stand_in_car(platform::Scene& s, Vexa_SceneManager& m) {
    SceneObject& car = s.create_object("Player_Car");
    car.set_tag("Player");
    auto& controller = car.add_component<Vexa_CarControllerV3>();
    const std::array<std::pair<const char*, Vec3>, 4> corners = {{{"FL", Vec3(-1, 0, 2)},
                                                                    {"FR", Vec3(1, 0, 2)},
                                                                    {"RL", Vec3(-1, 0, -2)},
                                                                    {"RR", Vec3(1, 0, -2)}}};
    std::array<platform::Ref<SceneObject>*, 4> fields = {&controller.FL_Park_Check, &controller.FR_Park_Check,
                                                         &controller.RL_Park_Check, &controller.RR_Park_Check};
    for (std::size_t i = 0; i < corners.size(); ++i) {
      SceneObject& corner = car.add_child(std::string(corners[i].first) + "_Park_Check");
      corner.transform().set_local_position(corners[i].second);
      fields[i]->reset(&corner);
    }
    m.activePlayerVehicle.reset(&controller);
  }
};

}  // namespace session_test
