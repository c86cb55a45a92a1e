// The driving HUD: control layouts, pause, the settings button, turn and
// speed banners, pickup banners, the turn-direction picture, the tutorial's
// reduced HUD and the readouts.
#include <gtest/gtest.h>

#include <optional>

#include "Drive_Fixture.h"
#include "platform/core/Registry.h"

CURBSIDE_COMPONENT_AS(controls_test::Event_Counter, "Event_Counter");

using controls_test::Drive_Fixture;
using controls_test::Drive_Options;
using platform::Vec2;

namespace {

Vec2 anchored(Drive_Fixture& f, const std::string& control) {
  return platform::UiRect::of(f.find("/VexaCanvas/Controller_Buttons/" + control)).anchored_position();
}

bool has_controller(platform::Animator& a, const std::string& path) {
  return a.controller && a.controller->resource_path() == path;
}

}  // namespace

TEST(Vexa_UIDashboardDisplay, EachControlLayoutPlacesTheControls) {
  struct Case {
    int wheel, left;
    platform::MobileInputMode mode;
    std::optional<Vec2> wheel_at, left_at, right_at;
    Vec2 gas, brake, handbrake;
  };
  using M = platform::MobileInputMode;
  const Case cases[] = {
      {1, 1, M::steering_wheel, Vec2{-1700, 232}, {}, {}, {2073, 117}, {1848, 113}, {1832, 389}},
      {1, 0, M::steering_wheel, Vec2{-270, 250}, {}, {}, {460, 110}, {240, 100}, {116, 380}},
      {0, 1, M::touch_buttons, {}, Vec2{183, 175}, Vec2{443, 175}, {2073, 117}, {1848, 113}, {1832, 389}},
      {0, 0, M::touch_buttons, {}, Vec2{1529, 175}, Vec2{1786, 175}, {460, 110}, {240, 100}, {116, 380}},
      // Any value but 1 reads as 0.
      {7, 2, M::touch_buttons, {}, Vec2{1529, 175}, Vec2{1786, 175}, {460, 110}, {240, 100}, {116, 380}},
  };
  for (const Case& c : cases) {
    // The session manager lays the controls out on its first frame.
    Drive_Fixture f({.stored = {{"controller_wheel", c.wheel}, {"Controller_Left", c.left}}});
    SCOPED_TRACE("controller_wheel " + std::to_string(c.wheel) + ", Controller_Left " + std::to_string(c.left));
    EXPECT_EQ(platform::VehicleSettings::of(f.engine).mobile_input_mode, c.mode);
    EXPECT_EQ(anchored(f, "Steering Wheel"), c.wheel_at.value_or(Vec2{300, 300}));
    EXPECT_EQ(anchored(f, "Left"), c.left_at.value_or(Vec2{150, 150}));
    EXPECT_EQ(anchored(f, "Right"), c.right_at.value_or(Vec2{400, 150}));
    EXPECT_EQ(anchored(f, "Gas"), c.gas);
    EXPECT_EQ(anchored(f, "Brake"), c.brake);
    EXPECT_EQ(anchored(f, "Handbrake"), c.handbrake);
  }
}

TEST(Vexa_UIDashboardDisplay, WithoutTheMobileControllerNothingMoves) {
  for (auto type : {platform::ControllerType::keyboard, platform::ControllerType::gamepad,
                    platform::ControllerType::steering_wheel, platform::ControllerType::custom}) {
    Drive_Fixture f({.controller = type, .stored = {{"controller_wheel", 1}, {"Controller_Left", 1}}});
    f.hud().Set_Controller_Pos();
    EXPECT_EQ(anchored(f, "Steering Wheel"), (Vec2{300, 300}));
    EXPECT_EQ(anchored(f, "Gas"), (Vec2{2000, 150}));
    EXPECT_EQ(anchored(f, "Handbrake"), (Vec2{1800, 400}));
    EXPECT_EQ(platform::VehicleSettings::of(f.engine).mobile_input_mode, platform::MobileInputMode::touch_buttons);
  }
}

TEST(Vexa_UIDashboardDisplay, PausingTwiceRestoresEverything) {
  Drive_Fixture f;
  auto& hud = f.hud();
  auto& listener = f.get<platform::AudioListener>("/Main Camera");
  platform::SceneObject& pause = hud.Pause_Button->object();

  f.tap("/VexaCanvas/Gauges/Pause_Button");
  EXPECT_EQ(f.engine.time_scale(), 0.0f);
  EXPECT_FALSE(listener.enabled());
  EXPECT_TRUE(f.manager().is_Paused);
  EXPECT_TRUE(hud.Settings_Panel->active_self());
  EXPECT_EQ(pause.parent(), hud.Settings_Panel.get());
  EXPECT_FALSE(f.find("/VexaCanvas/Pause_Panel").active_self());  // plays no part in pausing

  f.tap("/VexaCanvas/Settings_Panel/Pause_Button");
  EXPECT_EQ(f.engine.time_scale(), 1.0f);
  EXPECT_TRUE(listener.enabled());
  EXPECT_FALSE(f.manager().is_Paused);
  EXPECT_FALSE(hud.Settings_Panel->active_self());
  EXPECT_EQ(pause.parent(), hud.gauges.get());
}

TEST(Vexa_UIDashboardDisplay, TheSettingsButtonTogglesThePanelAndTakesItsButtonAlongAndResumeClosesIt) {
  Drive_Fixture f;
  auto& hud = f.hud();
  auto& gauges = f.find("/VexaCanvas/Gauges");
  auto& settings_button = gauges.add_child("Settings_Button");
  platform::UiRect::of(settings_button).set_anchors({0, 0}, {0, 0});
  platform::UiRect::of(settings_button).set_anchored_position({100, 1000});
  settings_button.add_component<platform::Image>();
  settings_button.add_component<platform::Button>().add_listener([&] { hud.Settings_Button_Func(); });

  f.tap("/VexaCanvas/Gauges/Settings_Button");
  EXPECT_TRUE(hud.Settings_Panel->active_self());
  EXPECT_EQ(settings_button.parent(), hud.Settings_Panel.get());
  EXPECT_EQ(f.engine.time_scale(), 1.0f);
  EXPECT_FALSE(f.manager().is_Paused);

  f.tap("/VexaCanvas/Settings_Panel/Settings_Button");
  EXPECT_FALSE(hud.Settings_Panel->active_self());
  EXPECT_EQ(settings_button.parent(), &gauges);

  // Opened this way, the panel's resume button closes it without stopping
  // the clock, and the settings button comes back with it.
  f.tap("/VexaCanvas/Gauges/Settings_Button");
  ASSERT_EQ(settings_button.parent(), hud.Settings_Panel.get());
  hud.Pause_Button_Func();
  EXPECT_FALSE(hud.Settings_Panel->active_self());
  EXPECT_EQ(settings_button.parent(), &gauges);
  EXPECT_EQ(f.engine.time_scale(), 1.0f);
  EXPECT_FALSE(f.manager().is_Paused);
  hud.Pause_Button_Func();  // the pause button itself still pauses
  EXPECT_TRUE(f.manager().is_Paused);
  hud.Pause_Button_Func();

  // Called with nothing selected (by a binding, not a press) it only toggles.
  f.scene().system<platform::UiEventSystem>().set_selected(nullptr);
  hud.Settings_Button_Func();
  EXPECT_TRUE(hud.Settings_Panel->active_self());
  EXPECT_EQ(settings_button.parent(), &gauges);
}

TEST(Vexa_UIDashboardDisplay, SpeedBannerPicturesShowOncePerTierPerLevel) {
  Drive_Fixture f;
  auto& hud = f.hud();
  auto& picture = *hud.Feedback_Image;
  auto& banner = f.animator("/VexaCanvas/Gauges/Feedback_Image");
  struct Step {
    int tier;
    const char* picture;
  };
  // Before each call the picture is set to "Other": a tier's picture comes
  // back only the first time, and other levels never set one.
  for (const Step s : {Step{1, "Great_Speed_Feedback"}, Step{1, "Other"}, Step{2, "Excellent_Speed_Feedback"},
                       Step{3, "Impressive_Speed_Feedback"}, Step{2, "Other"}, Step{3, "Other"}, Step{4, "Other"},
                       Step{0, "Other"}}) {
    picture.set_sprite("Other");
    banner.clear_controller();
    banner.set_enabled(false);
    hud.Throw_Speed_Feedback_Event(s.tier);
    EXPECT_EQ(picture.sprite, s.picture) << "tier " << s.tier;
    EXPECT_TRUE(has_controller(banner, "Animations/Feedback_Controller"));
    EXPECT_TRUE(banner.enabled());
  }
  EXPECT_TRUE(hud.lvl_1_speed_feedback && hud.lvl_2_speed_feedback && hud.lvl_3_speed_feedback);
  EXPECT_FALSE(f.get<platform::SoundSource>("/Turn_Feedback_Sound_Player").is_playing());
}

TEST(Vexa_UIDashboardDisplay, EveryBannerCallStartsItsOwnThreeSecondClearing) {
  Drive_Fixture f;
  auto& hud = f.hud();
  auto& banner = f.animator("/VexaCanvas/Gauges/Feedback_Image");
  const auto shown = [&] { return has_controller(banner, "Animations/Feedback_Controller"); };

  // A turn banner 2 s after a speed banner loses its controller 1 s later,
  // when the speed banner's clearing ends.
  hud.Throw_Speed_Feedback_Event(1);
  f.seconds(2.0f);
  hud.Throw_Turn_Feedback_Event(2);
  EXPECT_EQ(hud.Feedback_Image->sprite, "Great_Turn_Feedback");
  f.seconds(0.95f);
  EXPECT_TRUE(shown());
  f.seconds(0.1f);
  EXPECT_FALSE(shown());
  // A new call shows it again; the turn banner's own clearing, 3 s after
  // it was thrown, takes it away once more.
  hud.Throw_Speed_Feedback_Event(1);
  f.seconds(1.8f);
  EXPECT_TRUE(shown());
  f.seconds(0.25f);
  EXPECT_FALSE(shown());
  // Paused, a clearing waits.
  hud.Throw_Speed_Feedback_Event(1);
  f.engine.set_time_scale(0.0f);
  f.seconds(5.0f);
  EXPECT_TRUE(shown());
  f.engine.set_time_scale(1.0f);
  f.seconds(3.1f);
  EXPECT_FALSE(shown());
}

TEST(Vexa_UIDashboardDisplay, TurnBannersPlayWithTheirSoundAndKeepThePictureOutsideOneToThree) {
  Drive_Fixture f;
  auto& hud = f.hud();
  auto& sound = f.get<platform::SoundSource>("/Turn_Feedback_Sound_Player");
  struct Case {
    int level;
    const char* picture;
  };
  for (const Case c : {Case{1, "Good_Turn_Feedback"}, Case{2, "Great_Turn_Feedback"}, Case{3, "Perfect_Turn_Feedback"},
                       Case{4, "Perfect_Turn_Feedback"}, Case{0, "Perfect_Turn_Feedback"}}) {
    sound.stop();
    hud.Throw_Turn_Feedback_Event(c.level);
    EXPECT_EQ(hud.Feedback_Image->sprite, c.picture) << "level " << c.level;
    EXPECT_TRUE(sound.is_playing()) << "level " << c.level;
    EXPECT_TRUE(has_controller(f.animator("/VexaCanvas/Gauges/Feedback_Image"), "Animations/Feedback_Controller"));
  }
}

TEST(Vexa_UIDashboardDisplay, TheDirectionPictureIsNamedByItsNumber) {
  Drive_Fixture f;
  auto& hud = f.hud();
  ASSERT_FALSE(hud.TurnDirection->object().active_self());
  for (const auto& [number, path] : {std::pair{0, "Turn Point Sprites/0"}, std::pair{7, "Turn Point Sprites/7"},
                                     std::pair{12, "Turn Point Sprites/12"}}) {
    hud.Change_Direction_Sprite(number);
    EXPECT_TRUE(hud.TurnDirection->object().active_self());
    EXPECT_EQ(hud.TurnDirection->sprite, path);
  }
}

TEST(Vexa_UIDashboardDisplay, TheTutorialShowsAReducedHud) {
  Drive_Fixture f({.tutorial = true});
  auto& hud = f.hud();
  EXPECT_TRUE(f.manager().is_Tutorial);
  EXPECT_EQ(hud.Timer->text, "NA");
  EXPECT_FALSE(hud.Pause_Button->object().active_self());
  EXPECT_FALSE(hud.Change_Camera->object().active_self());
  EXPECT_TRUE(hud.Skip_Tutourial_Button->object().active_self());
  // The session manager points the arrow at D.
  EXPECT_TRUE(hud.Tutorial_Arrow->object().active_self());
  EXPECT_TRUE(has_controller(f.animator("/VexaCanvas/Gauges/Tutorial_Arrow"), "Animations/TUT_Point_D_Controller"));

  // The button panel showing its buttons again does not bring the camera button back.
  platform::VehicleSettings::of(f.engine).mobile_input_mode = platform::MobileInputMode::steering_wheel;
  f.seconds(3.0f);
  EXPECT_FALSE(hud.Change_Camera->object().active_self());
  EXPECT_EQ(hud.Timer->text, "NA");
  EXPECT_FALSE(hud.is_Timer_Started);

  f.tap("/VexaCanvas/Gauges/Skip_Tutorial_Button");
  EXPECT_EQ(f.store.get_int("is_Tutorial_played_new", -1), 1);
  EXPECT_EQ(f.scene().name(), "Garage");
}

TEST(Vexa_UIDashboardDisplay, OutsideTheTutorialTheSkipButtonAndArrowAreHidden) {
  Drive_Fixture f;
  auto& hud = f.hud();
  EXPECT_FALSE(hud.Skip_Tutourial_Button->object().active_self());
  EXPECT_FALSE(hud.Tutorial_Arrow->object().active_self());
  EXPECT_TRUE(hud.Pause_Button->object().active_self());
  EXPECT_TRUE(hud.Change_Camera->object().active_self());
  hud.TUT_Point_P_Gear();
  EXPECT_TRUE(hud.Tutorial_Arrow->object().active_self());
  EXPECT_TRUE(has_controller(f.animator("/VexaCanvas/Gauges/Tutorial_Arrow"), "Animations/TUT_Point_P_Controller"));
}

TEST(Vexa_UIDashboardDisplay, ThePausePanelsGarageButtonIsFoundAndLeftUnbound) {
  Drive_Fixture f;
  auto& garage = f.get<platform::Button>("/VexaCanvas/Pause_Panel/Garage_Button");
  EXPECT_EQ(f.hud().Garage_Button.get(), &garage);
  EXPECT_EQ(garage.listener_count(), 0);
  EXPECT_FALSE(f.find("/VexaCanvas/Pause_Panel").active_self());
  f.hud().Garage_Button_Func();
  f.frames(1);
  EXPECT_EQ(f.scene().name(), "Garage");
}

TEST(Vexa_UIDashboardDisplay, PickupBannersAreCopiedUnderTheHudAndDiamondsSavedAtOnce) {
  Drive_Fixture f;
  auto& hud = f.hud();
  hud.Throw_Diamond_Collect_Event();
  EXPECT_EQ(f.store.get_int("Diamond_Count"), 1);
  hud.Throw_Diamond_Collect_Event();
  EXPECT_EQ(f.store.get_int("Diamond_Count"), 2);
  auto* banner = hud.object().find_child("Diamond_Banner");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->transform().position(), platform::Vec3(0.0f));
  // Nothing removes the diamond banners.
  f.seconds(2.0f);
  int diamonds = 0;
  for (const auto& child : hud.object().children()) diamonds += child->name() == "Diamond_Banner";
  EXPECT_EQ(diamonds, 2);
}

TEST(Vexa_UIDashboardDisplay, WithoutADashboardReadoutTheHudSwitchesItselfOff) {
  Drive_Fixture f({.with_dashboard = false});
  EXPECT_FALSE(f.hud().enabled());
  f.seconds(1.0f);
  EXPECT_FALSE(f.hud().is_Timer_Started);
  EXPECT_EQ(f.hud().Timer->text, "");
  EXPECT_EQ(f.find("/VexaCanvas/Gauges/Timer").get_component<platform::Animator>(), nullptr);
}

TEST(Vexa_UIDashboardDisplay, DisplayTypesSwitchTheGroups) {
  Drive_Fixture f;
  auto& hud = f.hud();
  auto& menu = f.scene().create_object("Customization_Menu");
  hud.customizationMenu = &menu;
  struct Case {
    DisplayType type;
    bool buttons, gauges, customization;
  };
  for (const Case c : {Case{DisplayType::Customization, false, false, true}, Case{DisplayType::TopButtonsOnly, false, false, false},
                       Case{DisplayType::Off, false, false, false}, Case{DisplayType::Full, true, true, false}}) {
    hud.SetDisplayType(c.type);
    f.frames(1);
    EXPECT_EQ(hud.controllerButtons->active_self(), c.buttons);
    EXPECT_EQ(hud.gauges->active_self(), c.gauges);
    EXPECT_EQ(menu.active_self(), c.customization);
  }
}

TEST(Vexa_UIDashboardDisplay, ReadoutsFollowThePlayerCar) {
  Drive_Fixture f;
  auto& hud = f.hud();
  hud.KMHLabel->set_text("untouched");
  f.frames(2);
  EXPECT_EQ(hud.KMHLabel->text, "untouched");  // no player car yet
  f.spawn_car();
  f.frames(2);
  EXPECT_EQ(hud.KMHLabel->text, "0\nKMH");
  EXPECT_EQ(hud.GearLabel->text, "1");
  platform::VehicleSettings::of(f.engine).units = platform::SpeedUnit::mph;
  f.frames(1);
  EXPECT_EQ(hud.KMHLabel->text, "0\nMPH");
}

TEST(Vexa_UIDashboardDisplay, TheModeChooserIsUsableOnlyWithTheMobileController) {
  Drive_Fixture f;
  auto& hud = f.hud();
  auto& chooser_object = f.scene().create_object("Mobile_Controllers");
  chooser_object.add_component<platform::Image>();
  auto& chooser = chooser_object.add_component<platform::Dropdown>();
  hud.mobileControllers = &chooser;
  using T = platform::ControllerType;
  struct Case {
    T type;
    bool before, after;
  };
  for (const Case c : {Case{T::keyboard, true, false}, Case{T::mobile, false, true}, Case{T::gamepad, true, false},
                       Case{T::trigger_gamepad, true, false}, Case{T::steering_wheel, true, false},
                       Case{T::custom, true, true}, Case{T::custom, false, false}}) {
    chooser.set_interactable(c.before);
    platform::VehicleSettings::of(f.engine).controller_type = c.type;
    // The package tells the HUD when the controller type changes.
    f.scene().system<platform::SceneVehicles>().controller_changed.notify();
    EXPECT_EQ(chooser.interactable(), c.after) << "controller type " << static_cast<int>(c.type);
  }
  // Disabled, the HUD no longer listens.
  hud.set_enabled(false);
  platform::VehicleSettings::of(f.engine).controller_type = T::mobile;
  chooser.set_interactable(false);
  f.scene().system<platform::SceneVehicles>().controller_changed.notify();
  EXPECT_FALSE(chooser.interactable());
}
