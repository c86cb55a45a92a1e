// Shared materials and each renderer's own copies.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/NamedColors.h"
#include "platform/render/TempContent.h"
#include "platform/resources/Resources.h"

using namespace platform;

namespace {

// Car has two slots of different origin: slot 0 names a material file by path, slot 1 is written
// inline in the template. Tests use both to show that origin does not change how copies behave.
class MaterialCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    content.write("resources/Materials/Body.json", R"({"class": "Material", "name": "Body", "color": [1, 1, 1, 1]})");
    // The inline colour has three numbers, so its alpha comes from the default of 1. The first
    // part names no material, the second asks for slot 1.
    content.write("resources/Cars/Car.json", R"({"template": {"name": "Car", "components": [
        {"type": "MeshDrawer",
         "materials": [{"path": "Materials/Body"}, {"name": "White Line", "color": [0.9, 0.9, 0.9]}],
         "parts": [{"shape": "box"}, {"shape": "box", "material": 1, "size": [0.2, 1.01, 1]}]}]}})");
    engine = std::make_unique<Engine>(content.config());
    scene = &engine->new_scene();
  }
  // Each call makes another Car from the same template, so two results differ as renderers but
  // hold the same shared materials. The pointer is dereferenced unchecked, which relies on the
  // template having a MeshDrawer.
  MeshDrawer& spawn() {
    return *engine->resources().instantiate("Cars/Car", *scene).get_component<MeshDrawer>();
  }

  // Declared before the engine, so it is destroyed after it and the files last as long as the
  // engine that reads them.
  test::TempContent content;
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
};

}  // namespace

TEST_F(MaterialCopies, CopiesAreIndependentOfEachOtherAndOfTheSharedMaterial) {
  MeshDrawer& a = spawn();
  MeshDrawer& b = spawn();
  for (int slot : {0, 1}) {
    SCOPED_TRACE(slot);
    auto shared = a.shared_material(slot);
    ASSERT_EQ(shared, b.shared_material(slot)) << "copies of one template share their materials";

    // The first material() call for a slot makes the renderer's own copy and later calls return
    // that one. Use shared_material() or drawn_material() to look without making one.
    auto a_own = a.material(slot);
    EXPECT_EQ(a_own->name, shared->name + " (Instance)");
    // The suffix is a space plus the ten characters of "(Instance)", 11 in all.
    EXPECT_EQ(a_own->name.size() - shared->name.size(), 11u);
    EXPECT_EQ(a.material(slot), a_own) << "the copy is made once";
    EXPECT_EQ(a.shared_material(slot), shared) << "making a copy leaves the shared material in the slot";

    a_own->set_color(colors::red);
    // drawn_material() gives the renderer's own copy if there is one and the shared material
    // otherwise, which is why A turns red and B does not.
    EXPECT_TRUE(colors::same(a.drawn_material(slot)->color, colors::red));
    EXPECT_FALSE(colors::same(shared->color, colors::red));
    EXPECT_FALSE(colors::same(b.drawn_material(slot)->color, colors::red));

    // Painting the shared material repaints renderers without a copy only.
    shared->set_color(colors::green);
    EXPECT_TRUE(colors::same(b.drawn_material(slot)->color, colors::green));
    EXPECT_TRUE(colors::same(a.drawn_material(slot)->color, colors::red));

    // B's copy starts from the shared look of the moment and goes its own way.
    auto b_own = b.material(slot);
    EXPECT_NE(b_own, a_own);
    EXPECT_TRUE(colors::same(b_own->color, colors::green));
    b_own->set_color(colors::blue);
    // Three separate objects by now: A's copy is red, B's is blue and the shared one stays green.
    EXPECT_TRUE(colors::same(a_own->color, colors::red));
    EXPECT_TRUE(colors::same(shared->color, colors::green));
  }
}

TEST_F(MaterialCopies, PathMaterialsAreSharedAcrossTemplatesInlineOnesPerAuthoredSlot) {
  // Written after the engine was built, which works because a template's file is read when it is
  // first asked for.
  content.write("resources/Cars/Van.json", R"({"template": {"name": "Van", "components": [
      {"type": "MeshDrawer", "materials": [{"path": "Materials/Body"}, {"name": "White Line"}],
       "parts": [{"shape": "box"}]}]}})");
  MeshDrawer& car = spawn();
  MeshDrawer& van = *engine->resources().instantiate("Cars/Van", *scene).get_component<MeshDrawer>();
  // These compare pointers, not looks: one path gives one Material object, whether reached through
  // Car, Van or a direct load.
  EXPECT_EQ(car.shared_material(0), van.shared_material(0));
  EXPECT_EQ(car.shared_material(0), Material::load(engine->resources(), "Materials/Body"));
  EXPECT_NE(car.shared_material(1), van.shared_material(1)) << "two authored inline materials are two materials";
  EXPECT_EQ(car.shared_material(1)->name, "White Line");
  EXPECT_FLOAT_EQ(car.shared_material(1)->color.r, 0.9f);
  EXPECT_FLOAT_EQ(car.shared_material(1)->color.a, 1.0f);

  // Painting the template paints what was copied from it, before or after.
  const SceneObject& proto = engine->resources().prototype("Cars/Car");
  // The prototype's slot holds the very object that its copies share, so a change in place reaches
  // the car made earlier and the one spawned next.
  proto.get_component<MeshDrawer>()->shared_material(1)->set_color(colors::yellow);
  EXPECT_TRUE(colors::same(car.drawn_material(1)->color, colors::yellow));
  EXPECT_TRUE(colors::same(spawn().drawn_material(1)->color, colors::yellow));
}

TEST_F(MaterialCopies, ReplacingASharedMaterialTouchesOneRenderer) {
  MeshDrawer& a = spawn();
  MeshDrawer& b = spawn();
  auto old_shared = a.shared_material(1);
  // Gives A a copy of its own first, so that replacing the shared material has something to
  // discard.
  a.material(1)->set_color(colors::red);
  auto glass = std::make_shared<Material>();
  glass->name = "Glass";
  a.set_shared_material(1, glass);
  EXPECT_EQ(a.shared_material(1), glass);
  EXPECT_FALSE(a.has_own_material(1)) << "the old copy went with the old material";
  // Asking again makes a fresh copy, taken from the new shared material.
  EXPECT_EQ(a.material(1)->name, "Glass (Instance)");
  EXPECT_EQ(b.shared_material(1), old_shared);
}

TEST_F(MaterialCopies, AllCopiesInSlotOrderAndFaultsOutsideTheList) {
  MeshDrawer& a = spawn();
  // Makes a copy for each slot, as material() does for one.
  auto all = a.materials();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->name, "Body (Instance)");
  EXPECT_EQ(all[1]->name, "White Line (Instance)");
  // With two slots, 2 is the first index past the end. The calls that hand out a material throw,
  // while drawn_material() answers null so that drawing can go on.
  EXPECT_THROW(a.material(2), Fault);
  EXPECT_THROW(a.shared_material(-1), Fault);
  EXPECT_EQ(a.drawn_material(5), nullptr);

  // Adding a slot with only a path raises nothing; the path is looked up when the material is
  // asked for, and fails there.
  a.slots.push_back(MaterialSlot{});
  a.slots.back().path = "Materials/Missing";
  EXPECT_THROW(a.shared_material(2), Fault);
  EXPECT_EQ(a.drawn_material(2), nullptr) << "the renderer sees a missing material as none";
}

TEST_F(MaterialCopies, CodeBuiltDrawerAndSceneCopies) {
  auto& obj = scene->create_object("Place");
  auto& d = obj.add_component<MeshDrawer>();
  auto m = std::make_shared<Material>();
  m->name = "Place";
  d.add_material(m);
  d.parts.push_back(MeshPart{});
  // Paints the drawer's own copy and leaves m at its default colour, which is the white expected
  // of the scene copy below.
  d.material(0)->set_color(colors::yellow);

  auto& copy = scene->instantiate(obj);
  auto& cd = *copy.get_component<MeshDrawer>();
  EXPECT_EQ(cd.shared_material(0), m) << "a scene copy shares the original's shared material";
  EXPECT_FALSE(cd.has_own_material(0)) << "but not its own copy";
  EXPECT_TRUE(colors::same(cd.drawn_material(0)->color, colors::white));
}
