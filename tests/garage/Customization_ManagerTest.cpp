// Dressing a car model: the name test of the body paint, the plate and the
// four lettering labels, the apron, and the test dressing of the coupe in
// the game's own customization scene.
#include <gtest/gtest.h>

#include "garage/Customization_Manager.h"
#include "garage/Deneme_script.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/NamedColors.h"

namespace {

using platform::SceneObject;
using platform::Vec3;

TEST(Customization_Manager, CompareMaterialNamesIsAPrefixTestOnALongerName) {
  struct Case {
    const char* instance;
    bool matches;
  };
  for (const Case c : {Case{"Body (Instance)", true}, Case{"Body", false}, Case{"Bod", false}, Case{"", false},
                       Case{"Body_Trim", true}, Case{"body (Instance)", false}, Case{"Glass (Instance)", false}}) {
    EXPECT_EQ(Customization_Manager::Compare_Material_Names(c.instance, "Body"), c.matches) << '"' << c.instance << '"';
  }
}

// A model with every labelled part, a "Body" and a "Glass" material, and a
// second car sharing the body material.
struct Model_Scene {
  platform::Engine engine;
  platform::Scene& scene = engine.new_scene("Dressing");
  SceneObject& model = scene.create_object("Model");
  SceneObject& other = scene.create_object("Other");
  std::shared_ptr<platform::Material> body = std::make_shared<platform::Material>();

  Model_Scene() {
    body->name = "Body";
    for (SceneObject* car : {&model, &other}) {
      auto& drawer = car->add_child("Shell").add_component<platform::MeshDrawer>();
      drawer.add_material(body);
      auto glass = std::make_shared<platform::Material>();
      glass->name = "Glass";
      drawer.add_material(glass);
    }
    for (const char* label : {"Plate", "RightDoorText", "LeftDoorText", "CowlingText", "TailboardText"})
      model.add_child(label).add_component<platform::Text3D>();
    model.add_child("Apron").transform().set_local_position({0.0f, 0.2f, 2.3f});
  }
  std::string text(const std::string& label) const { return model.find_child(label)->get_component<platform::Text3D>()->text; }
  platform::Color drawn(SceneObject& car, int slot) const {
    return car.get_component_in_children<platform::MeshDrawer>()->drawn_material(slot)->color;
  }
};

TEST(Customization_Manager, FindsThePartsAndWritesTheTextsInTheirOrder) {
  Model_Scene s;
  Customization_Manager dress(s.model);
  EXPECT_EQ(&dress.PlateText->object(), s.model.find_child("Plate"));
  EXPECT_EQ(&*dress.Apron, s.model.find_child("Apron"));
  dress.Set_Plate("AB 123");
  dress.Set_Vehicle_Texts("one", "two", "three", "four");
  EXPECT_EQ(s.text("Plate"), "AB 123");
  EXPECT_EQ(s.text("RightDoorText"), "one");
  EXPECT_EQ(s.text("LeftDoorText"), "two");
  EXPECT_EQ(s.text("CowlingText"), "three");
  EXPECT_EQ(s.text("TailboardText"), "four");
}

TEST(Customization_Manager, PaintsOnlyTheModelsOwnBodyCopies) {
  Model_Scene s;
  Customization_Manager dress(s.model);
  dress.Set_Car_Color(platform::colors::cyan);
  EXPECT_TRUE(platform::colors::same(s.drawn(s.model, 0), platform::colors::cyan));
  EXPECT_TRUE(platform::colors::same(s.drawn(s.model, 1), platform::colors::white)) << "glass";
  EXPECT_TRUE(platform::colors::same(s.drawn(s.other, 0), platform::colors::white)) << "the other car";
  EXPECT_TRUE(platform::colors::same(s.body->color, platform::colors::white)) << "the shared material";
}

TEST(Customization_Manager, TheApronSitsAtTheAnchorAndMovesWithTheModel) {
  Model_Scene s;
  s.model.transform().set_position({5.0f, 0.0f, 1.0f});
  s.model.transform().set_euler_angles({0.0f, 90.0f, 0.0f});
  SceneObject& apron = s.scene.create_object("Lip");
  apron.transform().set_euler_angles({0.0f, 30.0f, 0.0f});
  const auto turn = apron.transform().rotation();
  Customization_Manager dress(s.model);
  dress.Set_Apron(apron);
  EXPECT_EQ(apron.parent(), &s.model);
  EXPECT_LT(glm::distance(apron.transform().position(), s.model.find_child("Apron")->transform().position()), 1e-4f);
  EXPECT_LT(glm::angle(glm::inverse(turn) * apron.transform().rotation()), 1e-4f) << "keeps its world rotation";
  s.model.transform().set_position({-3.0f, 0.0f, 4.0f});
  EXPECT_LT(glm::distance(apron.transform().position(), s.model.find_child("Apron")->transform().position()), 1e-4f);
}

TEST(Customization_Manager, AModelWithoutALabelEndsOnlyTheOperationThatNeedsIt) {
  Model_Scene s;
  s.model.find_child("CowlingText")->set_active(false);
  Customization_Manager dress(s.model);
  EXPECT_FALSE(dress.CowlingText) << "only active parts are found";
  EXPECT_THROW(dress.Set_Vehicle_Texts("a", "b", "c", "d"), platform::Fault);
  dress.Set_Plate("STILL");
  EXPECT_EQ(s.text("Plate"), "STILL");
}

TEST(Deneme_script, DressesTheCoupeOfTheCustomizationScene) {
  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content"}};
  ASSERT_TRUE(engine.load_scene_now("Customization"));
  engine.step(1.0f / 60);
  SceneObject& coupe = *engine.scene().find("Coupe");
  auto label = [&](const char* name) { return coupe.find_descendant(name)->get_component<platform::Text3D>()->text; };
  EXPECT_EQ(label("Plate"), Deneme_script::Plate);
  EXPECT_EQ(label("RightDoorText"), "right");
  EXPECT_EQ(label("LeftDoorText"), "left");
  EXPECT_EQ(label("CowlingText"), "cowling");
  EXPECT_EQ(label("TailboardText"), "tailboard");
  int painted = 0;
  for (auto* drawer : coupe.get_components_in_children<platform::MeshDrawer>())
    for (int i = 0; i < drawer->material_count(); ++i)
      if (drawer->shared_material(i)->name == "Body") {
        EXPECT_TRUE(platform::colors::same(drawer->drawn_material(i)->color, platform::colors::cyan));
        ++painted;
      }
  EXPECT_GT(painted, 0);
}

}  // namespace
