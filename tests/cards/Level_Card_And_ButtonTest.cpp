// The card scene's other two ways to pick, on small scenes built in code: a
// card object picked by a touch ray through the main camera, and a button
// that starts a level by its number.
#include <gtest/gtest.h>

#include "Cards_Fixture.h"
#include "cards/Level_Card.h"
#include "cards/Level_Manager.h"
#include "cards/Level_Select_Button.h"
#include "persistence/Save_Manager.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace {

using cards_test::Cards_Fixture;
using platform::SceneObject;
using platform::Vec3;

// Builds a bare scene with one manager in the constructor; each test adds its own objects. The
// pointers below only refer to things the scene holds. The camera stays null until a test creates
// one, so touch_at may be called only after that.
class Pick_Fixture : public Cards_Fixture {
 protected:
  Pick_Fixture() {
    // An empty builder lets a load of the drive finish without its content, so the button test can
    // check the scene it arrives in.
    engine.set_scene_builder("Map", [](platform::Scene&) {});
    scene = &engine.new_scene("Card_Scene_1");
    manager = &scene->create_object("Level_Manager").add_component<Level_Manager>();
    manager->for_SceneManager = true;  // no deal: only the touch picks here
  }

  // A card in the world, 10 m in front of a camera at the origin.
  Level_Card& world_card(const std::string& name, float x, int level) {
    SceneObject& obj = scene->create_object(name);
    obj.transform().set_position({x, 0.0f, 10.0f});
    // With cards at x -3 and 3 and boxes 2 wide, a ray through x 0 passes between them, while one
    // at x -3, y 0.5 still hits off centre.
    obj.add_component<platform::Collider>().size = Vec3(2.0f, 3.0f, 0.2f);
    auto& animator = obj.add_component<platform::Animator>();
    // Starts switched off so that the test can see the pick switch it on.
    animator.set_enabled(false);
    auto& card = obj.add_component<Level_Card>();
    card.Animator.reset(&animator);
    card.Card_Level = level;
    return card;
  }
  // Projects the world point to a pixel, so the ray the game casts back through that pixel meets
  // the same point. The frame between down and up lets the press be seen before the finger is
  // gone.
  void touch_at(const Vec3& world) {
    const auto pixel = camera->world_to_screen_point(world, engine.input().screen_size());
    engine.input().touch_down(3, {pixel.x, pixel.y});
    frames(1);
    engine.input().touch_up(3);
    frames(1);
  }

  platform::Scene* scene = nullptr;
  Level_Manager* manager = nullptr;
  platform::Camera* camera = nullptr;
};

TEST_F(Pick_Fixture, ATouchOnACardObjectPicksItAndNoOtherCardAfterIt) {
  SceneObject& eye = scene->create_object("Main Camera");
  eye.set_tag("MainCamera");
  camera = &eye.add_component<platform::Camera>();
  auto& four = world_card("Card_Four", -3.0f, 4);
  auto& two = world_card("Card_Two", 3.0f, 2);
  // Neither card has level 1, so a 4 read later can only have come from the pick.
  store.set_int(Save_Keys::Selected_Level_Difficulty, 1);
  frames(1);

  touch_at({0.0f, 0.0f, 10.0f});  // between the cards: nothing
  EXPECT_FALSE(manager->is_Level_Selected);
  touch_at({-3.0f, 0.5f, 10.0f});
  EXPECT_TRUE(four.is_Selected);
  EXPECT_TRUE(manager->is_Level_Selected);
  EXPECT_TRUE(four.Animator->enabled());
  EXPECT_EQ(four.hit.object_name, "Card_Four");
  EXPECT_EQ(store.get_int(Save_Keys::Selected_Level_Difficulty), 4);
  EXPECT_TRUE(store.dirty()) << "not flushed";

  // This hits the second card squarely. It is refused because the manager already holds a pick, so
  // the stored 4 does not become 2.
  touch_at({3.0f, 0.0f, 10.0f});
  EXPECT_FALSE(two.is_Selected) << "the manager has its pick";
  EXPECT_EQ(store.get_int(Save_Keys::Selected_Level_Difficulty), 4);
}

TEST_F(Pick_Fixture, ALevelButtonGrowsWhileHeldAndItsClickStartsTheLevelOfItsName) {
  SceneObject& canvas = scene->create_object("Canvas");
  canvas.add_component<platform::Canvas>();
  auto make = [&](const std::string& name, float x) -> SceneObject& {
    SceneObject& b = canvas.add_child(name);
    platform::UiRect::of(b).set_anchored_position({x, 0.0f});
    platform::UiRect::of(b).set_size_delta({200.0f, 200.0f});
    b.add_component<platform::Image>();
    b.add_component<platform::Button>();
    b.add_component<Level_Select_Button>();
    return b;
  };
  // The name is the input here: "1" reads as a level number, "Level" does not. At 200 wide and 600
  // apart the two buttons cannot take each other's touches.
  SceneObject& one = make("1", -300.0f);
  SceneObject& bad = make("Level", 300.0f);
  frames(1);
  auto& select = *one.get_component<Level_Select_Button>();
  const platform::Vec2 at = platform::UiRect::of(one).screen_center();
  engine.input().touch_down(4, at);
  frames(1);
  EXPECT_TRUE(select.is_zoomed);
  EXPECT_FLOAT_EQ(one.transform().local_scale().x, 1.3f);

  // Slid off and lifted: no click, and the size it had.
  engine.input().touch_move(4, {5.0f, 5.0f});
  frames(1);
  engine.input().touch_up(4, {5.0f, 5.0f});
  frames(1);
  EXPECT_FALSE(select.is_zoomed);
  EXPECT_FLOAT_EQ(one.transform().local_scale().x, 1.0f);
  EXPECT_FALSE(engine.pending_load());

  // Opened just before the bad tap, so the single fault counted below belongs to that tap. Reading
  // the events closes the trace again.
  const auto trace = open_trace();
  tap(bad);
  EXPECT_FALSE(engine.pending_load()) << "a button not named after a number starts nothing";
  EXPECT_EQ(events("fault").size(), 1u);

  tap(one);
  EXPECT_EQ(engine.scene().name(), "Map");
  // saved_int opens the folder as a second store, so this passes only if the level was flushed to
  // disk, not merely set in memory.
  EXPECT_EQ(saved_int(Save_Keys::Level_Index), 1);
}

}  // namespace
