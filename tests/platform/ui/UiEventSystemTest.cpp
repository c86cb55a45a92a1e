// Pointer events: which control a finger hits, what each finger keeps while
// it is down, when a release is a click, and which control is selected.
#include <functional>

#include <gtest/gtest.h>

#include "UiFixture.h"

using platform::Button;
using platform::SceneObject;
using platform::Vec2;
using test::PointerRecorder;
using test::UiFixture;

namespace {

// Returns the events recorded since the last call and empties the log, so each check sees only its
// own step. All recorders write to the same log, which is why the order between two controls can
// be checked.
std::vector<std::string> take_log() {
  auto out = PointerRecorder::log();
  PointerRecorder::log().clear();
  return out;
}

}  // namespace

TEST(UiHit, TopmostGraphicByDrawOrder) {
  // A and B overlap at (500, 500); B is the later sibling.
  struct Case {
    const char* name;
    std::function<void(UiFixture&, SceneObject& a, SceneObject& b)> change;
    const char* expected;  // nullptr: nothing hit
  };
  // A covers 400..600 and B 450..650 on both axes, so the tested point lies in both and only the
  // change in each case decides which one is hit.
  const Case cases[] = {
      {"later sibling on top", [](UiFixture&, SceneObject&, SceneObject&) {}, "B"},
      {"inactive object skipped", [](UiFixture&, SceneObject&, SceneObject& b) { b.set_active(false); }, "A"},
      {"disabled graphic skipped",
       [](UiFixture&, SceneObject&, SceneObject& b) { b.get_component<platform::Image>()->set_enabled(false); }, "A"},
      {"no raycast target skipped",
       [](UiFixture&, SceneObject&, SceneObject& b) { b.get_component<platform::Image>()->raycast_target = false; },
       "A"},
      {"sibling order changed", [](UiFixture&, SceneObject&, SceneObject& b) { b.set_as_first_sibling(); }, "A"},
      {"child of the earlier sibling stays below the later one",
       [](UiFixture& f, SceneObject& a, SceneObject&) { f.add_image("A child", {0, 0}, {400, 400}, &a); }, "B"},
      {"canvas with higher sort order on top",
       [](UiFixture& f, SceneObject&, SceneObject&) {
         auto& top = f.scene.create_object("Top canvas");
         top.add_component<platform::Canvas>().sort_order = 1;
         top.add_child("C").add_component<platform::Image>();  // centred, 100x100
         // Puts the fixture's canvas after the new one among the siblings, so that C can win by
         // its sort order alone.
         f.canvas_object.set_as_last_sibling();
         // Anchored positions count from the canvas centre at (1170, 540), so this offset of
         // (-670, -40) centres C on the tested point.
         platform::UiRect::of(*top.find_child("C")).set_anchored_position({500 - 1170, 500 - 540});
       },
       "C"},
      {"canvas with lower sort order below",
       [](UiFixture& f, SceneObject&, SceneObject&) {
         auto& low = f.scene.create_object("Low canvas");
         // This canvas is created after the fixture's and would lie on top by sibling order; the
         // lower sort order has to outweigh that.
         low.add_component<platform::Canvas>().sort_order = -1;
         low.add_child("C").add_component<platform::Image>();
         platform::UiRect::of(*low.find_child("C")).set_anchored_position({500 - 1170, 500 - 540});
       },
       "B"},
      {"whole canvas inactive", [](UiFixture& f, SceneObject&, SceneObject&) { f.canvas_object.set_active(false); },
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiFixture f;
    auto& a = f.add_image("A", {500, 500}, {200, 200}).object();
    auto& b = f.add_image("B", {550, 550}, {200, 200}).object();
    c.change(f, a, b);
    // No frame is run after the change: hit_test has to answer from the scene as it stands now.
    SceneObject* hit = f.ui().hit_test({500, 500});
    if (!c.expected) {
      EXPECT_EQ(hit, nullptr);
    } else {
      ASSERT_NE(hit, nullptr);
      EXPECT_EQ(hit->name(), c.expected);
    }
  }
}

TEST(UiHit, LabelOnAButtonPassesTheClickToTheButton) {
  UiFixture f;
  auto& button = f.add_button("Play", {400, 300}, {300, 120});
  f.add("Label", {150, 60}, {300, 120}, &button.object()).add_component<platform::Text>().text = "Play";
  int clicks = 0;
  button.add_listener([&] { ++clicks; });
  f.tap({400, 300});
  // The label fills the whole button and is the graphic hit, yet the click reaches the button, its
  // parent.
  EXPECT_EQ(f.ui().hit_test({400, 300})->name(), "Label");
  EXPECT_EQ(clicks, 1);
}

TEST(UiPointers, TwoFingersOnTwoControlsAtOnce) {
  UiFixture f;
  f.add_recorder("Steer", {300, 200}, {300, 300});
  auto& gas = f.add_button("Gas", {2000, 200}, {200, 200});
  // The recorder sits beside the Button on one object, and both get the same pointer events.
  gas.object().add_component<PointerRecorder>();
  // Both fingers go down before a single frame, and the log keeps the order in which they touched.
  f.down(1, {300, 200});
  f.down(2, {2000, 200});
  f.frame();
  EXPECT_EQ(take_log(), (std::vector<std::string>{"Steer:down", "Gas:down"}));
  EXPECT_TRUE(gas.is_pressed());
  EXPECT_EQ(f.ui().pressed_object(1)->name(), "Steer");
  EXPECT_EQ(f.ui().pressed_object(2)->name(), "Gas");

  f.up(1);
  f.frame();
  EXPECT_EQ(take_log(), (std::vector<std::string>{"Steer:up", "Steer:click"}));
  EXPECT_TRUE(gas.is_pressed());  // the other finger still holds it
  f.up(2);
  f.frame();
  EXPECT_EQ(take_log(), (std::vector<std::string>{"Gas:up", "Gas:click"}));
  EXPECT_FALSE(gas.is_pressed());
  EXPECT_EQ(f.ui().pointer_count(), 0);
}

TEST(UiPointers, AFingerThatSlidesOffKeepsItsControl) {
  UiFixture f;
  auto& gas = f.add_button("Gas", {2000, 200}, {200, 200});
  gas.object().add_component<PointerRecorder>();
  f.add_recorder("Brake", {1700, 200}, {200, 200});
  f.down(1, {2000, 200});
  f.frame();
  // A jump of 300 units starts the drag, so this frame gives begin_drag and then drag; the next
  // move gives drag alone.
  f.move(1, {1700, 200});  // over the brake now
  f.frame();
  EXPECT_TRUE(gas.is_pressed());
  EXPECT_TRUE(f.ui().is_held(gas.object()));
  f.move(1, {1650, 210});
  f.frame();
  f.up(1);
  f.frame();
  // Drags and the release go to the gas; the brake hears nothing; no click.
  EXPECT_EQ(take_log(), (std::vector<std::string>{"Gas:down", "Gas:begin_drag", "Gas:drag", "Gas:drag", "Gas:up",
                                                  "Gas:end_drag"}));
  EXPECT_FALSE(gas.is_pressed());
}

TEST(UiPointers, DragStartsOnlyPastTheThreshold) {
  UiFixture f;
  f.add_recorder("Lever", {1000, 500}, {100, 300});
  f.down(1, {1000, 500});
  f.frame();
  // Nine units from the press is still short of a drag.
  f.move(1, {1000, 509});
  f.frame();
  EXPECT_EQ(take_log(), (std::vector<std::string>{"Lever:down"}));
  // The distance counts from the press point, not from the last move: this step is one unit long,
  // but it lies 10 units from y = 500 and starts the drag.
  f.move(1, {1000, 510});
  f.frame();
  EXPECT_EQ(take_log(), (std::vector<std::string>{"Lever:begin_drag", "Lever:drag"}));
}

TEST(UiPointers, ClickOnlyOnReleaseOverThePressedControlWhileInteractable) {
  struct Case {
    const char* name;
    Vec2 release_at;
    std::function<void(UiFixture&, Button&)> while_down;
    int expected_clicks;
  };
  const Vec2 on_a{500, 500}, on_b{900, 500}, empty{1500, 900};
  const Case cases[] = {
      {"released over it", on_a, nullptr, 1},
      {"released over another control", on_b, nullptr, 0},
      {"released over nothing", empty, nullptr, 0},
      {"slid away and back", on_a, [&](UiFixture& f, Button&) {
         // The frame in between makes the UI handle the finger while it is away. Without it, this
         // move and the one back would both arrive in the same frame.
         f.move(1, empty);
         f.frame();
       }, 1},
      {"made not interactable while down", on_a, [](UiFixture&, Button& a) { a.set_interactable(false); }, 0},
      {"covered by a panel while down", on_a,
       [](UiFixture& f, Button&) { f.add_image("Panel", {500, 500}, {600, 600}); }, 0},
      {"object deactivated while down", on_a, [](UiFixture&, Button& a) { a.object().set_active(false); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiFixture f;
    auto& a = f.add_button("A", on_a, {200, 200});
    auto& b = f.add_button("B", on_b, {200, 200});
    int a_clicks = 0, b_clicks = 0;
    a.add_listener([&] { ++a_clicks; });
    b.add_listener([&] { ++b_clicks; });
    f.down(1, on_a);
    f.frame();
    // The first three cases hold an empty function, and calling an empty std::function throws.
    if (c.while_down) c.while_down(f, a);
    // Move and release arrive in the same frame, so the click has to be judged at the new
    // position, not at the one the last frame saw.
    f.move(1, c.release_at);
    f.up(1);
    f.frame();
    EXPECT_EQ(a_clicks, c.expected_clicks);
    // B gets no click even when the finger lifts over it, because the press began on A.
    EXPECT_EQ(b_clicks, 0);
  }
}

TEST(UiPointers, NotInteractableButtonStillBlocksWhatIsBelow) {
  UiFixture f;
  auto& below = f.add_button("Below", {500, 500}, {400, 400});
  auto& above = f.add_button("Above", {500, 500}, {200, 200});
  // Not being interactable stops the handlers but leaves the image a hit target, so the tap does
  // not fall through to the larger button underneath.
  above.set_interactable(false);
  int below_clicks = 0, above_clicks = 0;
  below.add_listener([&] { ++below_clicks; });
  above.add_listener([&] { ++above_clicks; });
  f.tap({500, 500});
  EXPECT_EQ(above_clicks + below_clicks, 0);
}

TEST(UiPointers, TapWithinOneFrameIsAClick) {
  UiFixture f;
  auto& b = f.add_button("B", {500, 500}, {200, 200});
  int clicks = 0;
  b.add_listener([&] { ++clicks; });
  f.frame();
  // By the time the frame runs the finger is already up, so the UI must work from the press and
  // release events and not just from which fingers are down.
  f.down(1, {500, 500});
  f.up(1);
  f.frame();
  EXPECT_EQ(clicks, 1);
}

TEST(UiPointers, AFingerDownBeforeTheSceneStartedIsIgnoredUntilItLifts) {
  UiFixture f;
  f.down(7, {500, 500});
  f.frame();  // no UI yet: the finger lands on nothing
  f.engine.set_scene_builder("Next", [](platform::Scene& s) {
    auto& canvas = s.create_object("Canvas");
    canvas.add_component<platform::Canvas>();
    auto& obj = canvas.add_child("B");
    obj.add_component<platform::Image>();
    // The same centre offset as above, putting B right under the finger that is already down.
    platform::UiRect::of(obj).set_anchored_position({500 - 1170, 500 - 540});
    obj.add_component<Button>();
  });
  ASSERT_TRUE(f.engine.load_scene_now("Next"));
  // Looked up only now, since the builder makes B while the scene loads.
  auto* b = f.engine.scene().find("B")->get_component<Button>();
  int clicks = 0;
  b->add_listener([&] { ++clicks; });
  f.frame();
  // Finger 7 rests on B but did not go down on it, so it neither presses B nor clicks it on
  // lifting.
  EXPECT_FALSE(b->is_pressed());
  f.up(7);
  f.frame();
  EXPECT_EQ(clicks, 0);
  // A new finger at the same place shows that B does answer to a press that starts in its own
  // scene.
  f.down(8, {500, 500});
  f.frame();
  f.up(8);
  f.frame();
  EXPECT_EQ(clicks, 1);
}

TEST(UiSelection, PressingAControlSelectsItBeforeItsHandlersRun) {
  UiFixture f;
  auto& collect = f.add_button("Mission__Collect_Button_3", {500, 500}, {200, 200});
  auto& locked = f.add_button("Locked", {900, 500}, {200, 200});
  locked.set_interactable(false);
  f.add_image("Backdrop", {1500, 500}, {200, 200});
  std::string seen;
  collect.add_listener([&] { seen = f.ui().selected() ? f.ui().selected()->name() : "nothing"; });

  f.down(1, {500, 500});
  f.frame();
  EXPECT_EQ(f.ui().selected(), &collect.object());  // on press, before the release
  f.up(1);
  f.frame();
  EXPECT_EQ(seen, "Mission__Collect_Button_3");
  EXPECT_EQ(f.ui().selected_selectable(), &collect);

  f.tap({900, 500});  // a control that is not interactable is not selected
  EXPECT_EQ(f.ui().selected(), nullptr);
  f.tap({500, 500});
  f.tap({1500, 500});  // neither is a plain image
  EXPECT_EQ(f.ui().selected(), nullptr);

  // A second finger lands on the backdrop while the first holds the control:
  // the release still runs the handler with its own control selected.
  seen.clear();
  f.down(1, {500, 500});
  f.frame();
  f.down(2, {1500, 500});
  f.frame();
  EXPECT_EQ(f.ui().selected(), nullptr);
  f.up(1);
  f.frame();
  EXPECT_EQ(seen, "Mission__Collect_Button_3");
  f.up(2);
  f.frame();
}

TEST(UiPointers, AFingerPutDownAtFrameStartIsPressedInThatFrameAtAnyTimeScale) {
  // A virtual player's hand acts where device input arrives: before the
  // frame, so the UI sees the press and the release even with the clock stopped.
  UiFixture f;
  auto& button = f.add_button("Again", {500, 500}, {200, 100});
  int clicks = 0;
  button.add_listener([&] { ++clicks; });
  int frame = 0;
  // The hook runs once per step, before the UI looks at input: step one does nothing, step two
  // puts the finger down and step three lifts it.
  f.engine.on_frame_start([&] {
    if (frame == 1) f.engine.input().touch_down(50, {500, 500});
    if (frame == 2) f.engine.input().touch_up(50, {500, 500});
    ++frame;
  });
  // With the clock stopped no scene time passes, so neither the press nor the click may depend on
  // it.
  f.engine.set_time_scale(0.0f);
  f.engine.step(UiFixture::kFrame);
  f.engine.step(UiFixture::kFrame);
  EXPECT_TRUE(button.is_pressed()) << "pressed in the frame the finger went down";
  f.engine.step(UiFixture::kFrame);
  EXPECT_EQ(clicks, 1);
}
