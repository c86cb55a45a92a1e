// Time and diamond pickups, and the time banners whose animation changes the
// countdown.
#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/resources/Resources.h"
#include "session/Diamond_Script.h"
#include "session/Session_Fixture.h"
#include "session/Time_Feedback.h"
#include "session/Time_Script.h"

namespace session_test {
namespace {

using nlohmann::json;

// Checks how time and diamond pickups reach the countdown and the saved diamond count. The car
// enters a trigger, the pickup has the HUD put up a banner, and for time pickups an event in the
// banner's animation then changes the remaining time. The countdown therefore moves some frames
// after the pickup, and the tests step in between. The constructor writes the content and stores
// the scene additions, which run when start() loads the map, so start() comes before any lookup in
// the scene.
class PickupTest : public Session_Fixture {
 protected:
  PickupTest() : Session_Fixture(true) {
    // Banners whose animation calls the time operation at `at` seconds; the
    // plus banner's clip carries the event twice in the same instant.
    banner("UI/Time_Plus", "Animations/Time_Plus", {{{"time", 0.0}, {"function", "Add_Time_Func"}},
                                                    {{"time", 0.0}, {"function", "Add_Time_Func"}, {"int", 1}}});
    // A quarter of a second, or 15 frames, separates throwing this banner from its effect.
    banner("UI/Time_Minus", "Animations/Time_Minus", {{{"time", 0.25}, {"function", "Remove_Time_Func"}}});
    // Just a name, with no animator or time component, so nothing in the banner takes it away
    // again.
    write_resource("UI/Diamond_Banner", {{"template", {{"name", "Diamond_Banner"}}}});
    extra = [](platform::Scene& s) {
      auto& hud = *s.find("VexaCanvas")->get_component<Vexa_UIDashboardDisplay>();
      hud.Time_Feedback_UI = "UI/Time_Plus";
      hud.Negative_Time_Feedback_UI = "UI/Time_Minus";
      hud.Diamond_Feedback_UI = "UI/Diamond_Banner";
      // The player's car as the physics world sees it: a body tagged "Player".
      SceneObject& car = *s.find("Player_Car");
      car.add_component<platform::RigidBody>().is_kinematic = true;
      car.add_component<platform::Collider>().size = Vec3(2.0f, 1.0f, 4.0f);
      // Far from the pickups, which all lie at z = 0, so nothing is collected before a test moves
      // the car.
      car.transform().set_position(Vec3(0.0f, 0.0f, -500.0f));
      s.create_object("Diamond").add_component<Diamond_Script>();
      for (int sign : {1, -1, 0}) {
        SceneObject& p = s.create_object("Time_" + std::to_string(sign));
        p.add_component<Time_Script>().is_Positive = sign;
      }
      for (const char* name : {"Diamond", "Time_1", "Time_-1", "Time_0"}) {
        auto& box = s.find(name)->add_component<platform::Collider>();
        box.is_trigger = true;
        box.size = Vec3(2.0f);
      }
      // The pickups stand 50 units apart, so a car 2 wide and 4 long touches one at a time.
      s.find("Diamond")->transform().set_position(Vec3(50.0f, 0.0f, 0.0f));
      s.find("Time_1")->transform().set_position(Vec3(100.0f, 0.0f, 0.0f));
      s.find("Time_-1")->transform().set_position(Vec3(150.0f, 0.0f, 0.0f));
      s.find("Time_0")->transform().set_position(Vec3(200.0f, 0.0f, 0.0f));
    };
  }

  void banner(const std::string& path, const std::string& controller, const json& events) {
    write_resource(controller, {{"class", "AnimationController"},
                                {"states", {{{"name", "Show"}, {"clip", {{"length", 1.0}, {"loop", true}, {"events", events}}}}}}});
    // The object name is the path without its first three characters: "UI/Time_Plus" gives
    // "Time_Plus", the name banners() looks for. Paths must begin with "UI/".
    write_resource(path, {{"template",
                           {{"name", path.substr(3)},
                            {"components", {{{"type", "Time_Feedback"}}, {{"type", "Animator"}, {"controller", controller}}}}}}});
  }

  void start() {
    // Stored before the map loads, because the scene's objects wake during the load.
    store.set_int("is_Tutorial_played_new", 1);
    load_map();
    step();
  }
  SceneObject* find(const std::string& name) const { return engine.scene().find(name); }
  int banners(const std::string& name) const {
    int n = 0;
    for (const auto& child : hud_object().children()) n += child->name() == name ? 1 : 0;
    return n;
  }
  // Moves the car but runs no frame, so the trigger is noticed on the next step. The pickup must
  // still exist, as its position is read from it.
  void drive_to(const std::string& pickup) {
    const Vec3 at = find(pickup)->transform().position();
    place_car(at.x, at.z);
  }
};

TEST_F(PickupTest, APlusTimeBannerAddsThreeSecondsOnceAndGoes) {
  start();
  hud().remaining_time = 5.5f;
  hud().Throw_Time_Collect_Event();
  EXPECT_EQ(banners("Time_Plus"), 1);
  step();  // the banner's first frame: its event at 0 s fires twice
  // 5.5 + 3 = 8.5; counting both events would give 11.5.
  EXPECT_FLOAT_EQ(hud().remaining_time, 8.5f);
  EXPECT_EQ(banners("Time_Plus"), 0);
  step(90);  // a looping clip would fire again: the banner is gone
  EXPECT_FLOAT_EQ(hud().remaining_time, 8.5f);
}

TEST_F(PickupTest, AnEventBeforeTheBannersFirstFrameStillFindsTheHud) {
  start();
  hud().remaining_time = 10.0f;
  auto& copy = engine.resources().instantiate("UI/Time_Plus", engine.scene(), &hud_object());
  // Called by hand before any frame has run on the copy, so the HUD has to be found at the moment
  // of the call.
  copy.get_component<Time_Feedback>()->Add_Time_Func();
  EXPECT_FLOAT_EQ(hud().remaining_time, 13.0f);
}

TEST_F(PickupTest, TwoMinusBannersWithinASecondTakeSixSeconds) {
  start();
  hud().remaining_time = 4.0f;
  hud().Throw_Negative_Time_Collect_Event();
  // The first banner's event comes at frame 15 and the second's at 12 + 15 = 27. After 18 frames
  // one has fired, 4 - 3 = 1; after 30 both have.
  step(12);
  hud().Throw_Negative_Time_Collect_Event();
  step(6);
  EXPECT_FLOAT_EQ(hud().remaining_time, 1.0f) << "each banner's event comes at 0.25 s";
  step(12);
  // The time may drop below zero; it is not held at 0.
  EXPECT_FLOAT_EQ(hud().remaining_time, -2.0f);
  EXPECT_EQ(banners("Time_Minus"), 0);
}

TEST_F(PickupTest, TimePickupsThrowTheirBannerAndGoWhenThePlayerDrivesIn) {
  start();
  hud().remaining_time = 20.0f;
  drive_to("Time_1");
  step();
  EXPECT_EQ(find("Time_1"), nullptr);
  step(2);
  EXPECT_FLOAT_EQ(hud().remaining_time, 23.0f);
  drive_to("Time_-1");
  // Half a second covers both the contact and the minus banner's event at 0.25 s: 23 - 3 = 20.
  step(30);
  EXPECT_EQ(find("Time_-1"), nullptr);
  EXPECT_FLOAT_EQ(hud().remaining_time, 20.0f);
  // Any other sign is inert: the pickup stays and nothing changes.
  drive_to("Time_0");
  step(30);
  EXPECT_NE(find("Time_0"), nullptr);
  EXPECT_FLOAT_EQ(hud().remaining_time, 20.0f);
  const auto pickups = trace("pickup");
  ASSERT_EQ(pickups.size(), 2u);
  EXPECT_EQ(pickups[0]["kind"], "time_plus");
  EXPECT_EQ(pickups[1]["kind"], "time_minus");
}

TEST_F(PickupTest, OnlyThePlayersCarCollectsAndOnlyOnce) {
  start();
  hud().remaining_time = 20.0f;
  auto& time = *find("Time_1")->get_component<Time_Script>();
  auto& diamond = *find("Diamond")->get_component<Diamond_Script>();
  // The inert pickup's own collider serves as the visitor without the player tag.
  auto& other = *find("Time_0")->get_component<platform::Collider>();  // untagged
  time.on_trigger_enter(other);
  diamond.on_trigger_enter(other);
  EXPECT_EQ(banners("Time_Plus"), 0);
  EXPECT_EQ(store.get_int("Diamond_Count"), 0);
  // A car with two colliders enters twice before the pickup is gone at the
  // end of the frame: one banner, one diamond.
  auto& car_box = *car_object().get_component<platform::Collider>();
  for (int i = 0; i < 2; ++i) {
    time.on_trigger_enter(car_box);
    diamond.on_trigger_enter(car_box);
  }
  EXPECT_EQ(banners("Time_Plus"), 1);
  EXPECT_EQ(banners("Diamond_Banner"), 1);
  EXPECT_EQ(store.get_int("Diamond_Count"), 1);
  step(3);
  EXPECT_FLOAT_EQ(hud().remaining_time, 23.0f);
}

TEST_F(PickupTest, ADiamondIsSavedAtOnceAndItsBannerStays) {
  start();
  store.set_int("Diamond_Count", 7);
  drive_to("Diamond");
  step();
  EXPECT_EQ(find("Diamond"), nullptr);
  EXPECT_EQ(store.get_int("Diamond_Count"), 8);
  platform::PreferenceStore reopened(folder.path() / "save", platform::StoreAccess::read_only);
  EXPECT_EQ(reopened.get_int("Diamond_Count"), 8);
  step(120);
  EXPECT_EQ(banners("Diamond_Banner"), 1);
  EXPECT_EQ(trace("pickup").at(0)["kind"], "diamond");
}

TEST_F(PickupTest, ADiamondTurnsTwoDegreesEveryFrameAlsoWhilePaused) {
  start();
  SceneObject& d = *find("Diamond");
  // Set after start(), whose frame has already turned the diamond. Ten frames then add 20 degrees
  // to 30, and the tilt of 20 about x must stay.
  d.transform().set_euler_angles(Vec3(20.0f, 30.0f, 0.0f));
  step(10);
  EXPECT_NEAR(d.transform().euler_angles().y, 50.0f, 1e-3f);
  EXPECT_NEAR(d.transform().euler_angles().x, 20.0f, 1e-3f);
  engine.set_time_scale(0.0f);
  step(5);
  // Five frames at time scale 0 still add 10 degrees: the turn goes by frames, not by game time.
  EXPECT_NEAR(d.transform().euler_angles().y, 60.0f, 1e-3f);
}

}  // namespace
}  // namespace session_test
