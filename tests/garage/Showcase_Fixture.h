#pragma once
// A small garage built in code: the showcase on "BackGround_Canvas" over
// five platforms under "Cars", with paint records for the five cars in the
// test's own content folder. Car k's colour j is (k / 10, j / 10, 0.5);
// car 3 is the two-colour car with stripe colours (0.9, 0.9, j / 10).
// Cars 0 and 1 draw their bodies with one shared material file, as two
// renderers of one template would; car 4 has no "Body" material at all.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "garage/Car_Platform.h"
#include "garage/Garage_Canvas.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/NamedColors.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "support/Temp_Folder.h"

namespace garage_test {

namespace fs = std::filesystem;
using platform::Color;
using platform::SceneObject;
using platform::Vec3;

inline Color paint(int car, int k) { return Color(car / 10.0f, k / 10.0f, 0.5f, 1.0f); }
inline Color stripe(int k) { return Color(0.9f, 0.9f, k / 10.0f, 1.0f); }
inline constexpr const char* Shared_Body = "Materials/Shared_Body";
inline constexpr float Frame = 1.0f / 60.0f;

inline nlohmann::json stripe_list(int count) {
  nlohmann::json list = nlohmann::json::array();
  for (int k = 0; k < count; ++k) {
    const Color c = stripe(k);
    list.push_back({c.r, c.g, c.b, c.a});
  }
  return list;
}

class Showcase_Fixture : public ::testing::Test {
 protected:
  static constexpr int Cars = 5;
  static constexpr int Two_Color = Garage_Canvas::Two_Color_Car_Index;

  Showcase_Fixture() {
    store.open(folder.path() / "save");
    Save_Manager::Set_Save_System(engine);
    for (int car = 0; car < Cars; ++car) {
      nlohmann::json body = nlohmann::json::array();
      for (int k = 0; k < 4; ++k) {
        const Color c = paint(car, k);
        body.push_back({c.r, c.g, c.b, c.a});
      }
      if (car == Two_Color) {
        write_resource(Garage_Canvas::Paint_Record_Path(car), {{"class", "Garage_Cars_2_color_SO_Base_Class"},
                                                              {"Unlocked_Colors_1", body},
                                                              {"Unlocked_Colors_2", stripe_list(4)}});
      } else {
        write_resource(Garage_Canvas::Paint_Record_Path(car),
                       {{"class", "Garage_Cars_1_color_SO_Base_Class"}, {"Colors", body}});
      }
    }
    write_resource(Shared_Body, {{"class", "Material"}, {"name", "Body"}, {"color", {1, 1, 1, 1}}});
    engine.set_scene_builder("Garage", [this](platform::Scene& s) { build(s); });
  }
  ~Showcase_Fixture() override { platform::Trace::close(); }

  void write_resource(const std::string& path, const nlohmann::json& j) const {
    const fs::path file = folder.path() / "content" / "resources" / (path + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << j.dump(1);
  }

  // Loads the garage and runs its first frame.
  void open() {
    ASSERT_TRUE(engine.load_scene_now("Garage"));
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(Frame);
  }

  Garage_Canvas& showcase() const {
    return *engine.scene().find("BackGround_Canvas")->get_component<Garage_Canvas>();
  }
  SceneObject& platform_of(int car) const { return *engine.scene().find("Platform_" + std::to_string(car)); }
  Vec3 position(int car) const { return platform_of(car).transform().position(); }

  // What the car's renderer draws for the material named `name`.
  Color drawn(int car, const std::string& name) const {
    auto* drawer = platform_of(car).get_component_in_children<platform::MeshDrawer>();
    for (int i = 0; i < drawer->material_count(); ++i)
      if (drawer->shared_material(i)->name == name) return drawer->drawn_material(i)->color;
    return platform::colors::clear;
  }

  static void expect_color(const Color& actual, const Color& expected, const std::string& what) {
    EXPECT_TRUE(platform::colors::same(actual, expected))
        << what << ": " << actual.r << " " << actual.g << " " << actual.b << " " << actual.a;
  }

  // Every platform waits at the right, where a car comes in from; the
  // showcase moves car 0 onto the showcase when it opens.
  static Vec3 start() { return {-20.0f, -15.5f, 40.0f}; }

  test::Temp_Folder folder;
  platform::Engine engine{config(folder)};
  platform::PreferenceStore& store = engine.store();

 private:
  static platform::EngineConfig config(const test::Temp_Folder& f) {
    platform::EngineConfig c;
    c.content_root = (f.path() / "content").string();
    return c;
  }

  void build(platform::Scene& s) {
    auto& cars = s.create_object("Cars");
    for (int car = 0; car < Cars; ++car) {
      auto& platform = cars.add_child("Platform_" + std::to_string(car));
      platform.transform().set_position(start());
      auto& model = platform.add_child("Model");
      model.set_tag("Car");
      auto& drawer = model.add_child("Body").add_component<platform::MeshDrawer>();
      if (car < 2) {
        drawer.add_material(platform::Material::load(engine.resources(), Shared_Body));
      } else if (car != 4) {
        auto body = std::make_shared<platform::Material>();
        body->name = "Body";
        drawer.add_material(body);
      }
      auto glass = std::make_shared<platform::Material>();
      glass->name = "Glass";
      glass->color = platform::colors::black;
      drawer.add_material(glass);
      auto line = std::make_shared<platform::Material>();
      line->name = "White Line";
      drawer.add_material(line);
      auto& turntable = platform.add_component<Car_Platform>();
      turntable.TimeToStartSpin = 1;
    }
    auto& background = s.create_object("BackGround_Canvas");
    background.add_component<platform::Canvas>();
    background.add_component<Garage_Canvas>();
  }
};

}  // namespace garage_test
