// The UI's sounds: which presses click, and how the engine's UI voices live
// beside the scenes (through scene loads, without a listener, behind the
// game's gate).
#include <gtest/gtest.h>

#include "platform/audio/UiSounds.h"
#include "platform/audio/WavBytes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/TempContent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRect.h"

using namespace platform;

namespace {

class Ui_Sounds : public ::testing::Test {
 protected:
  void SetUp() override {
    test::Wav click;  // 0.1 s
    click.frames = 800;
    content.write("resources/Sounds/Tick.wav", click.bytes());
    engine = std::make_unique<Engine>(content.config());
    sounds().click = "Sounds/Tick";
    scene = &engine->new_scene();
    canvas = &scene->create_object("Canvas");
    canvas->add_component<Canvas>();
  }
  UiSounds& sounds() { return UiSounds::of(*engine); }
  template <class Control>
  Control& control(const std::string& name, Vec2 center) {
    SceneObject& obj = canvas->add_child(name);
    UiRect& r = UiRect::of(obj);
    r.set_anchors(Vec2(0.0f), Vec2(0.0f));
    r.set_size_delta({200.0f, 200.0f});
    r.set_anchored_position(center);
    obj.add_component<Image>();
    return obj.add_component<Control>();
  }
  void tap(Vec2 at) {
    auto& ui = scene->system<UiEventSystem>();
    ui.pointer_down(1, at);
    ui.pointer_up(1, at);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->step(0.05f);
  }
  std::size_t clicks() { return sounds().voices().size(); }

  test::TempContent content;
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
  SceneObject* canvas = nullptr;
};

}  // namespace

TEST_F(Ui_Sounds, APressThatRunsSomethingClicksAndAHeldControlDoesNot) {
  auto& play = control<Button>("Play", {300, 300});
  play.add_listener([] {});
  control<Button>("Gas", {700, 300});  // a driving control: nothing to run on a click
  auto& option = control<Toggle>("Option", {1100, 300});
  auto& off = control<Button>("Off", {1500, 300});
  off.add_listener([] {});
  off.set_interactable(false);
  frames(1);

  tap({300, 300});
  EXPECT_EQ(clicks(), 1u);
  tap({700, 300});
  EXPECT_EQ(clicks(), 1u) << "the gas pedal takes no click";
  tap({1100, 300});
  EXPECT_EQ(clicks(), 2u);
  EXPECT_FALSE(option.is_on());
  tap({1500, 300});
  EXPECT_EQ(clicks(), 2u) << "a control that cannot be pressed is silent";
  play.press();  // a key working the button, as a finger would
  EXPECT_EQ(clicks(), 3u);

  const auto voices = sounds().voices();
  EXPECT_EQ(voices[0].clip, "Sounds/Tick");
  EXPECT_FLOAT_EQ(voices[0].gain, sounds().click_volume);
  EXPECT_NE(voices[0].id, voices[1].id);
}

TEST_F(Ui_Sounds, TheyOutliveTheSceneNeedNoListenerAndEndWithTheirClip) {
  // No listener in the scene: the UI still sounds.
  sounds().play_click();
  engine->new_scene("Next");
  ASSERT_EQ(clicks(), 1u);
  EXPECT_GT(sounds().voices()[0].gain, 0.0f);
  frames(1);
  EXPECT_EQ(clicks(), 1u) << "0.05 s into a 0.1 s click";
  frames(2);
  EXPECT_EQ(clicks(), 0u);
}

TEST_F(Ui_Sounds, TheGateIsAskedAtEverySoundAndAMissingClipIsSilent) {
  bool on = false;
  sounds().allowed = [&] { return on; };
  sounds().play_click();
  sounds().play("Sounds/Tick");
  EXPECT_EQ(clicks(), 0u);
  on = true;
  sounds().play("Sounds/Tick", 2.0f);
  ASSERT_EQ(clicks(), 1u);
  EXPECT_FLOAT_EQ(sounds().voices()[0].gain, 1.0f) << "volume is held to 0..1";

  sounds().play("Sounds/Missing");
  sounds().click.clear();
  sounds().play_click();
  EXPECT_EQ(clicks(), 1u);
}
