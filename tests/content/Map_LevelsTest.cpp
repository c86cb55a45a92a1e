// The driving scene's content: the level trees the session manager picks
// from, the places, routes and spawn points in them, the time limits, and
// the curve table the content notes keep, and a scene file and templates
// that load without a single content fault. These
// are the faults a content edit (a level file, the map tools) can bring in.
// Last, every scene file and every resource of the game loads without one.
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/Temp_Folder.h"
#include "support/Trace_Lines.h"
#include "cards/Level_Prize_SO_Base_Class.h"
#include "controls/Vexa_CarControllerV3.h"
#include "controls/Vexa_UIDashboardDisplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshDrawer.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "session/Time_Manager.h"
#include "session/Vexa_Park_Place.h"
#include "session/Vexa_SceneManager.h"

namespace {

namespace fs = std::filesystem;
using platform::SceneObject;

// The least room a parking place leaves around the largest car, each way.
constexpr float Place_Margin = 0.4f;

// A fresh folder per test, removed afterwards.
struct Temp_Folder : test::Temp_Folder {
  Temp_Folder() : test::Temp_Folder("curbside-content") {}
};
class Map_Content : public ::testing::Test {
 protected:
  Map_Content() {
    store.open(folder.path() / "save");
    store.set_int("is_Tutorial_played_new", 1);
    store.set_int("Selected_Level_Difficulty", 1);
    store.set_int("Is_Blocks_Exist", 1);
    store.set_int("Is_Traffic_Exist", 1);
    platform::Trace::open((folder.path() / "trace.jsonl").string());
  }
  ~Map_Content() override {
    platform::Trace::close();
  }

  Vexa_SceneManager& load_map() {
    EXPECT_TRUE(engine.load_scene_now("Map"));
    auto* m = engine.scene().find_component<Vexa_SceneManager>();
    if (!m) throw std::runtime_error("the driving scene has no session manager");
    return *m;
  }

  std::vector<nlohmann::json> faults() {
    platform::Trace::close();
    return test::trace_events(folder.path() / "trace.jsonl", "fault");
  }

  // The four level trees and the spawn points, by their roots.
  std::vector<std::pair<std::string, SceneObject*>> trees(Vexa_SceneManager& m) {
    return {{"turn points", m.Turn_points_Container.get()},
            {"parking places", m.Park_Place_Container.get()},
            {"blocks", m.Blocks_Container.get()},
            {"traffic", m.Current_Traffic.get()},
            {"spawn points", engine.scene().find_including_inactive("Spawn_Points")}};
  }

  Temp_Folder folder;
  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content", 2}};
  platform::PreferenceStore& store = engine.store();
};

TEST_F(Map_Content, EveryTreeHoldsTheTutorialAndTenLevelsPerDifficultyInTheSameShape) {
  auto& m = load_map();
  auto roots = trees(m);
  for (auto& [name, root] : roots) ASSERT_NE(root, nullptr) << "no root for the " << name;
  SceneObject& turn_points = *roots[0].second;
  ASSERT_EQ(turn_points.child_count(), 6) << "the tutorial and difficulty levels 1 to 5";
  EXPECT_GE(turn_points.child(0).child_count(), 1) << "the tutorial";
  for (int d = 1; d <= 5; ++d) EXPECT_GE(turn_points.child(d).child_count(), 10) << "difficulty level " << d;
  for (auto& [name, root] : roots) {
    ASSERT_EQ(root->child_count(), 6) << name;
    for (int d = 0; d <= 5; ++d)
      EXPECT_EQ(root->child(d).child_count(), turn_points.child(d).child_count())
          << "the " << name << " of difficulty level " << d << " do not match the turn points";
  }
  auto* limits = engine.scene().find_component<Time_Manager>();
  ASSERT_NE(limits, nullptr);
  for (int d = 1; d <= 5; ++d) {
    const auto* list = limits->Difficulty_List(d);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(static_cast<int>(list->size()), turn_points.child(d).child_count()) << "time limits of level " << d;
    for (int t : *list) EXPECT_GT(t, 0) << "difficulty level " << d;
  }
}

TEST_F(Map_Content, TheCurveTableOfTheContentNotesHoldsTheLimitsOfTheScene) {
  // content/README.md keeps the table tools/make_map.py prints: a level
  // changed without running the tool shows here.
  std::ifstream in(CURBSIDE_SOURCE_DIR "/content/README.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  const auto from = doc.find("<!-- the curve: written by tools/make_map.py -->");
  const auto to = doc.find("<!-- end of the curve -->");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  // Rows "| D-I | title | task | autopilot | N s ... |".
  std::map<std::pair<int, int>, int> table;
  std::istringstream lines(doc.substr(from, to - from));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    std::istringstream row(line);
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
    int d = 0, i = 0, limit = 0;
    if (cells.size() < 6 || std::sscanf(cells[1].c_str(), " %d-%d", &d, &i) != 2 ||
        std::sscanf(cells[5].c_str(), " %d s", &limit) != 1)
      continue;
    table[{d, i}] = limit;
  }
  load_map();
  auto* limits = engine.scene().find_component<Time_Manager>();
  ASSERT_NE(limits, nullptr);
  std::size_t levels = 0;
  for (int d = 1; d <= 5; ++d)
    for (std::size_t i = 0; i < limits->Difficulty_List(d)->size(); ++i) {
      ++levels;
      const auto row_of = table.find({d, static_cast<int>(i)});
      ASSERT_NE(row_of, table.end()) << "no row for " << d << "-" << i;
      EXPECT_EQ(row_of->second, (*limits->Difficulty_List(d))[i]) << d << "-" << i;
    }
  EXPECT_EQ(table.size(), levels) << "rows for levels the scene does not have";
}

TEST_F(Map_Content, OnlyTheChosenLevelIsSwitchedOnInEveryTree) {
  for (int d = 1; d <= 5; ++d) {
    SCOPED_TRACE("difficulty level " + std::to_string(d));
    store.set_int("Selected_Level_Difficulty", d);
    auto& m = load_map();
    ASSERT_EQ(m.Current_Level, d);
    auto roots = trees(m);
    roots.pop_back();  // spawn points are plain placements, switched on or not
    for (auto& [name, root] : roots)
      for (int l = 0; l <= 5; ++l)
        for (int v = 0; v < root->child(l).child_count(); ++v) {
          const bool chosen = l == d && v == m.selected_level_index;
          EXPECT_EQ(root->child(l).child(v).active_in_hierarchy(), chosen)
              << name << " " << l << "/" << v << (chosen ? " is the chosen level" : " is not chosen");
        }
  }
}

TEST_F(Map_Content, RoutesArePassableAndNamedByTheirDirection) {
  auto& m = load_map();
  SceneObject& root = *m.Turn_points_Container;
  for (int d = 0; d <= 5; ++d)
    for (int v = 0; v < root.child(d).child_count(); ++v) {
      SceneObject& level = root.child(d).child(v);
      SCOPED_TRACE(level.name());
      ASSERT_GE(level.child_count(), 1) << "a route needs a turn point";
      for (int k = 0; k < level.child_count(); ++k) {
        const SceneObject& point = level.child(k);
        ASSERT_FALSE(point.name().empty());
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(point.name()[0])))
            << point.name() << ": the first character picks the direction picture";
        EXPECT_GE(point.child_count(), 1) << point.name() << " has no pass marker and can never be passed";
      }
    }
}

TEST_F(Map_Content, EveryParkingPlaceIsATriggerWithAMeshAnArrowAndRoomForTheLargestCar) {
  // The largest footprint among the game's cars, by their check points.
  float car_w = 0.0f, car_l = 0.0f;
  std::vector<std::string> cars;
  for (int i = 1; i <= 8; ++i) cars.push_back("Cars/Car_" + std::to_string(i));
  cars.push_back("Cars/Car_Extra");
  for (const std::string& path : cars) {
    const SceneObject& car = engine.resources().prototype(path);
    auto* v = car.get_component<Vexa_CarControllerV3>();
    ASSERT_NE(v, nullptr) << path;
    // The template's root stands at the origin, so world positions are the car's own.
    std::vector<platform::Vec3> corners;
    for (auto* p : {&v->FL_Park_Check, &v->FR_Park_Check, &v->RL_Park_Check, &v->RR_Park_Check}) {
      ASSERT_TRUE(p->get()) << path << " lacks a check point";
      corners.push_back((*p)->transform().position());
    }
    auto [xmin, xmax] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    auto [zmin, zmax] = std::minmax({corners[0].z, corners[1].z, corners[2].z, corners[3].z});
    car_w = std::max(car_w, xmax - xmin);
    car_l = std::max(car_l, zmax - zmin);
  }

  auto& m = load_map();
  SceneObject& root = *m.Park_Place_Container;
  for (int d = 0; d <= 5; ++d)
    for (int v = 0; v < root.child(d).child_count(); ++v) {
      SceneObject& place = root.child(d).child(v);
      SCOPED_TRACE(place.name());
      EXPECT_NE(place.get_component<Vexa_Park_Place>(), nullptr);
      EXPECT_NE(place.get_component<platform::MeshDrawer>(), nullptr);
      EXPECT_GE(place.child_count(), 1) << "the marker arrow is the first child";
      auto* box = place.get_component<platform::Collider>();
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->is_trigger);
      // The footprint is the box around the collider on x and z; a car fits
      // whichever way round it stands, as the place faces along the street.
      const auto size = box->bounds().size();
      const float across = std::min(size.x, size.z), along = std::max(size.x, size.z);
      EXPECT_GE(across, car_w + Place_Margin) << "too narrow for a " << car_w << " m wide car";
      EXPECT_GE(along, car_l + Place_Margin) << "too short for a " << car_l << " m long car";
    }
}

TEST_F(Map_Content, TheSceneAndTheTemplatesItNamesLoadWithoutAContentFault) {
  for (int d : {0, 3, 5}) {
    if (d == 0) store.erase("is_Tutorial_played_new");
    else store.set_int("is_Tutorial_played_new", 1), store.set_int("Selected_Level_Difficulty", d);
    load_map();
    for (int i = 0; i < 30; ++i) engine.step(1.0f / 60.0f);
  }
  auto* hud = engine.scene().find_component<Vexa_UIDashboardDisplay>();
  ASSERT_NE(hud, nullptr);
  for (const std::string& path : {hud->Diamond_Feedback_UI, hud->Time_Feedback_UI, hud->Negative_Time_Feedback_UI})
    EXPECT_NO_THROW(engine.resources().prototype(path)) << path;
  for (const auto& f : faults()) {
    const std::string place = f.value("place", "");
    // Faults of the scene file itself (a bad field, type or reference) and
    // of resources it names; other code's faults are that code's tests' business.
    const bool content = place.rfind("Map:", 0) == 0 || f.value("what", "").find("missing resource") != std::string::npos;
    EXPECT_FALSE(content) << place << ": " << f.value("what", "");
  }
}

TEST_F(Map_Content, EachSettingsControlRunsOncePerPressAndTheHudHasASettingsButton) {
  load_map();
  // The panel binds its six buttons itself when it first shows; an authored
  // click as well would run every choice twice.
  SceneObject& panel = *engine.scene().find_path("/VexaCanvas/Settings_Panel");
  panel.set_active(true);
  engine.step(1.0f / 60.0f);
  for (const char* name : {"MusicButton", "SoundButton", "LeftWheelButton", "RightWheelButton", "LeftArrowButton",
                           "RightArrowButton"}) {
    SCOPED_TRACE(name);
    SceneObject* obj = panel.find_descendant(name);
    ASSERT_NE(obj, nullptr);
    auto* button = obj->get_component<platform::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->on_click.empty());
    EXPECT_EQ(button->listener_count(), 1);
  }
  SceneObject* settings = engine.scene().find_path("/VexaCanvas/Gauges/Settings_Button");
  ASSERT_NE(settings, nullptr);
  const auto& clicks = settings->get_component<platform::Button>()->on_click;
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].op, "Settings_Button_Func");
}

TEST_F(Map_Content, ThePrizeRecordPaysEveryLevelTheDriveCanChoose) {
  Vexa_SceneManager& m = load_map();
  const auto prizes = engine.resources().record<Level_Prize_SO_Base_Class>(Level_Prize_SO_Base_Class::Path);
  for (int d = 1; d <= 5; ++d) {
    SCOPED_TRACE(d);
    const int levels = m.Turn_points_Container->child(d).child_count();
    ASSERT_GE(levels, 1);
    ASSERT_GE(static_cast<int>(prizes->Cash_Prizes(d)->size()), levels);
    ASSERT_GE(static_cast<int>(prizes->Diamond_Prizes(d)->size()), levels);
    for (int i = 0; i < levels; ++i) {
      EXPECT_GT((*prizes->Cash_Prizes(d))[static_cast<std::size_t>(i)], 0) << "level index " << i;
      EXPECT_GE((*prizes->Diamond_Prizes(d))[static_cast<std::size_t>(i)], 0) << "level index " << i;
    }
  }
}

TEST_F(Map_Content, EverySceneFileAndEveryResourceLoadsWithoutAFault) {
  const fs::path content = CURBSIDE_SOURCE_DIR "/content";
  for (const auto& entry : fs::directory_iterator(content / "scenes")) {
    const std::string name = entry.path().stem().string();
    if (entry.path().extension() != ".json" || name == "scene_list") continue;
    EXPECT_TRUE(engine.load_scene_now(name)) << name;
  }
  const fs::path resources = content / "resources";
  int loaded = 0;
  for (const auto& entry : fs::recursive_directory_iterator(resources)) {
    if (entry.path().extension() != ".json") continue;
    const std::string path = fs::relative(entry.path(), resources).replace_extension().string();
    // The platform's demo canvas is made of a test component that only the
    // platform tests register; they load it (DemoCanvasTest).
    if (path == "Demo/Animated_Canvas") continue;
    const nlohmann::json& j = engine.resources().json(path);
    if (j.contains("template")) {
      engine.resources().prototype(path);
    } else {
      const platform::TypeInfo* type = platform::Registry::instance().find(j.value("class", ""));
      ASSERT_TRUE(type && type->make_record) << path << " is neither a template nor a record of a known class";
      engine.resources().record_erased(path, type->type);
    }
    ++loaded;
  }
  EXPECT_GT(loaded, 100) << "the resources folder was not found";
  for (const auto& f : faults()) ADD_FAILURE() << f.value("place", "") << ": " << f.value("what", "");
}

}  // namespace
