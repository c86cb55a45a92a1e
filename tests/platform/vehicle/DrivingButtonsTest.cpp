// The on-screen driving buttons: fingers on them fill the panel's record,
// which the mobile controller type hands to the car; shown and hidden
// together, steering by wheel or arrows.
#include "support/Track_Fixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicle/DrivingButtons.h"

using namespace platform;

namespace {

struct DrivingButtonsTest : test::Track_Fixture {
  SceneObject& canvas = scene.create_object("Canvas");
  DrivingButtons* panel = nullptr;

  DrivingButtonsTest() {
    canvas.add_component<Canvas>();
    engine.input().set_screen_size({2340.0f, 1080.0f});
    VehicleSettings::of(engine).controller_type = ControllerType::mobile;
    VehicleSettings::of(engine).mobile_input_mode = MobileInputMode::touch_buttons;
    SceneObject& p = canvas.add_child("Buttons");
    auto& full = UiRect::of(p);  // the whole canvas
    // Anchors at opposite corners with no size delta make the panel as large as the canvas. At
    // 2340x1080 the canvas scale is 1, so the centres given below are also the pixels that the
    // tests touch.
    full.set_anchors(Vec2(0.0f), Vec2(1.0f));
    full.set_size_delta(Vec2(0.0f));
    panel = &p.add_component<DrivingButtons>();
    panel->gas = button(p, "Gas", {2100, 150});
    panel->brake = button(p, "Brake", {1850, 150});
    panel->left = button(p, "Left", {180, 170});
    panel->right = button(p, "Right", {440, 170});
    panel->handbrake = button(p, "Handbrake", {1830, 390});
    panel->boost = button(p, "Boost", {2100, 390});
    SceneObject& w = place(p, "Steering Wheel", {300, 300}, {300, 300});
    panel->steering_wheel = w.add_component<SteeringWheelControl>();
    // Called once all the controls are assigned, so that the panel has the full set to show.
    panel->show();
  }
  // Anchors the new object to its parent's bottom-left corner, so center counts from there. The
  // Image gives it a graphic of the same size.
  SceneObject& place(SceneObject& parent, const std::string& name, Vec2 center, Vec2 size) {
    SceneObject& o = parent.add_child(name);
    auto& r = UiRect::of(o);
    r.set_anchors(Vec2(0.0f), Vec2(0.0f));
    r.set_size_delta(size);
    r.set_anchored_position(center);
    o.add_component<Image>();
    return o;
  }
  // Each button is 200 units square and centred on its point: Gas at {2100, 150} covers x 2000 to
  // 2200 and y 50 to 250, clear of Brake, which ends at x 1950.
  DrivingButton& button(SceneObject& parent, const std::string& name, Vec2 center) {
    return place(parent, name, center, {200, 200}).add_component<DrivingButton>();
  }
};

}  // namespace

TEST_F(DrivingButtonsTest, FingersOnTheButtonsFillThePanelsRecordAndReachTheCar) {
  spawn();
  frames(2);
  engine.input().touch_down(1, {2100, 150});  // gas
  engine.input().touch_down(2, {440, 170});   // right arrow, at the same time
  frames(1);
  // Read after a single frame, because the throttle builds up while the finger stays down; a
  // second later it must be exactly 1.
  const float first = panel->inputs.throttle;
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 0.2f) << "a tap gives a little throttle";
  seconds(1.0f);
  EXPECT_EQ(panel->inputs.throttle, 1.0f);
  EXPECT_EQ(panel->inputs.steer, 1.0f);
  EXPECT_EQ(car->throttle_input, 1.0f);
  EXPECT_EQ(car->steer_input, 1.0f);
  EXPECT_GT(car->forward_speed_kmh(), 3.0f);
  // The first two fingers lift in the same frame as two new ones land. Half a second is enough for
  // throttle and steer to fall to exactly 0 and for the brake to reach 1.
  engine.input().touch_up(1);
  engine.input().touch_up(2);
  engine.input().touch_down(3, {1850, 150});  // brake
  engine.input().touch_down(4, {1830, 390});  // handbrake
  seconds(0.5f);
  EXPECT_EQ(panel->inputs.throttle, 0.0f);
  EXPECT_EQ(panel->inputs.steer, 0.0f);
  EXPECT_EQ(panel->inputs.brake, 1.0f);
  EXPECT_EQ(panel->inputs.handbrake, 1.0f);
  EXPECT_TRUE(car->handbrake_on());
  // Hidden, the buttons give nothing and their fingers are let go.
  panel->hide();
  // Fingers 3 and 4 are still down here, so the zeros below come from hiding the panel, not from a
  // release.
  frames(1);
  EXPECT_FALSE(panel->brake->object().active_self());
  EXPECT_FALSE(panel->left->object().active_self());
  EXPECT_EQ(panel->inputs.brake, 0.0f);
  EXPECT_EQ(panel->inputs.handbrake, 0.0f);
}

// A finger that slides off a pedal, as a thumb does, lets go of it though it
// stays on the glass; back on the pedal it holds it again.
TEST_F(DrivingButtonsTest, AFingerThatSlidesOffAButtonLetsGoOfIt) {
  spawn();
  frames(2);
  auto& input = engine.input();
  input.touch_down(1, {2100, 150});
  frames(1);
  EXPECT_TRUE(panel->gas->is_held());
  for (float x = 2100; x >= 1500; x -= 100) {  // out past the brake's left edge
    input.touch_move(1, {x, 150});
    frames(1);
  }
  EXPECT_FALSE(panel->gas->is_held());
  EXPECT_FALSE(panel->brake->is_held()) << "sliding over another pedal does not press it";
  seconds(0.5f);
  EXPECT_EQ(panel->inputs.throttle, 0.0f);
  input.touch_move(1, {2100, 160});
  frames(1);
  EXPECT_TRUE(panel->gas->is_held());
  input.touch_up(1);
  frames(1);
  EXPECT_FALSE(panel->gas->is_held());
}

TEST_F(DrivingButtonsTest, InSteeringWheelModeTheWheelSteersAndTheArrowsHide) {
  // The constructor has already shown the panel in touch-button mode, so the change must be picked
  // up on the next frame.
  VehicleSettings::of(engine).mobile_input_mode = MobileInputMode::steering_wheel;
  frames(1);
  EXPECT_TRUE(panel->steering_wheel->object().active_self());
  EXPECT_FALSE(panel->left->object().active_self());
  EXPECT_TRUE(panel->gas->object().active_self());
  // A finger from the wheel's left edge dragged over its top to its right
  // edge turns it half a turn clockwise: steering right.
  engine.input().touch_down(1, {150, 300});
  frames(1);
  // Thirteen moves, 15 degrees apart, on a circle of radius 150: from {150, 300} through {300,
  // 450} to {450, 300}. Small steps make the direction plain, whereas one jump to the far side
  // would be half a turn either way.
  for (float a = 180.0f; a >= 0.0f; a -= 15.0f) {
    const float r = glm::radians(a);
    engine.input().touch_move(1, Vec2(300.0f, 300.0f) + 150.0f * Vec2(std::cos(r), std::sin(r)));
    frames(1);
  }
  EXPECT_NEAR(panel->steering_wheel->angle, 180.0f, 1.0f);
  EXPECT_NEAR(panel->inputs.steer, 180.0f / panel->steering_wheel->max_angle, 0.01f);
  engine.input().touch_up(1);
  // Once let go, the wheel turns back to exactly 0 within half a second, and the steering with it.
  seconds(0.5f);
  EXPECT_EQ(panel->steering_wheel->angle, 0.0f);
  EXPECT_EQ(panel->inputs.steer, 0.0f);
}
