// The parking place: its colour states, the footprint test and the win.
#include <ostream>
#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/NamedColors.h"
#include "session/Park_Place_Cues.h"
#include "session/Session_Fixture.h"

namespace session_test {
namespace {

enum class Colour { yellow, red, green };
enum class Event { enter, stay, exit };
enum class Where { inside, three_inside, outside };

class Vexa_Park_PlaceTest : public Session_Fixture {
 protected:
  // Difficulty level 1, whichever of its levels is drawn; after the first frame.
  Vexa_Park_Place& start() {
    store.set_int("is_Tutorial_played_new", 1);
    store.set_int("Selected_Level_Difficulty", 1);
    auto& m = load_map();
    step();
    return *m.Active_Park_Place;
  }
  Vec3 center() const { return place_center(1, manager().selected_level_index); }
  // The car's four corners are 1 unit to the sides and 2 to the front and
  // back of its position; the place is 4 wide (x) and 6 long (z).
  void put_car(Where w) {
    const Vec3 c = center();
    switch (w) {
      case Where::inside: place_car(c.x, c.z); break;
      case Where::three_inside: place_car(c.x + 0.5f, c.z + 1.5f); break;  // front right corner out on x
      case Where::outside: place_car(c.x + 50.0f, c.z); break;
    }
  }
  void paint(Vexa_Park_Place& p, Colour c) {
    p._material->set_color(c == Colour::yellow ? p.yellow : c == Colour::red ? p.red : p.green);
  }
  Colour colour(const Vexa_Park_Place& p) const {
    if (p.Is_Green()) return Colour::green;
    if (p.Is_Red()) return Colour::red;
    EXPECT_TRUE(p.Is_Yellow());
    return Colour::yellow;
  }
  void send(Vexa_Park_Place& p, Event e) {
    // The handlers do not look at which collider it is.
    platform::Collider& any = *p.get_component<platform::Collider>();
    switch (e) {
      case Event::enter: p.on_trigger_enter(any); break;
      case Event::stay: p.on_trigger_stay(any); break;
      case Event::exit: p.on_trigger_exit(any); break;
    }
  }
  SceneObject& tutorial_arrow() const { return hud().Tutorial_Arrow->object(); }
};

TEST_F(Vexa_Park_PlaceTest, TheFirstFrameCapturesTheColoursAndShowsYellow) {
  auto& p = start();
  EXPECT_TRUE(platform::colors::same(p.yellow, platform::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f)));
  EXPECT_TRUE(platform::colors::same(p.red, platform::Color(1, 0, 0, 1)));
  EXPECT_TRUE(platform::colors::same(p.green, platform::Color(0, 1, 0, 1)));
  EXPECT_TRUE(p.Is_Yellow());
  EXPECT_FALSE(p.is_Entered_Any);
  EXPECT_TRUE(p.Arrow->active_self());
  // The place paints its own copy, not the material it shares.
  auto& drawer = *p.get_component<platform::MeshDrawer>();
  EXPECT_TRUE(drawer.has_own_material(0));
  EXPECT_FALSE(platform::colors::same(drawer.shared_material(0)->color, p.yellow));
}

struct Row {
  const char* name;
  Colour before;
  Event event;
  Where car;
  Colour after;
  bool arrow_shown;  // the HUD's tutorial arrow after the event (it starts shown)
};
// How gtest shows the parameter (in listings and in failures).
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class Vexa_Park_PlaceStateTest : public Vexa_Park_PlaceTest, public ::testing::WithParamInterface<Row> {};

TEST_P(Vexa_Park_PlaceStateTest, ColourTable) {
  const Row& r = GetParam();
  auto& p = start();
  car().Gear_Type = 0;  // D: no win
  put_car(r.car);
  paint(p, r.before);
  tutorial_arrow().set_active(true);
  send(p, r.event);
  EXPECT_EQ(colour(p), r.after);
  EXPECT_EQ(tutorial_arrow().active_self(), r.arrow_shown);
  EXPECT_FALSE(engine.pending_load());
  if (r.event == Event::enter) {
    EXPECT_TRUE(p.is_Entered_Any);
    EXPECT_FALSE(p.Arrow->active_self());
    EXPECT_EQ(p.Active_PLayer_Vehicle.get(), &car());
  } else {
    EXPECT_FALSE(p.is_Entered_Any);
    EXPECT_TRUE(p.Arrow->active_self());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Vexa_Park_PlaceStateTest,
    ::testing::Values(Row{"YellowEnterIsRed", Colour::yellow, Event::enter, Where::outside, Colour::red, true},
                      Row{"GreenEnterIsRed", Colour::green, Event::enter, Where::inside, Colour::red, true},
                      Row{"RedStayInsideIsGreen", Colour::red, Event::stay, Where::inside, Colour::green, true},
                      Row{"GreenStayInsideStaysGreen", Colour::green, Event::stay, Where::inside, Colour::green, true},
                      Row{"GreenStayOutsideIsRed", Colour::green, Event::stay, Where::three_inside, Colour::red, false},
                      Row{"RedStayOutsideStaysRed", Colour::red, Event::stay, Where::outside, Colour::red, false},
                      Row{"YellowStayOutsideStaysYellow", Colour::yellow, Event::stay, Where::outside,
                          Colour::yellow, false},
                      Row{"YellowStayInsideStaysYellow", Colour::yellow, Event::stay, Where::inside, Colour::yellow,
                          true},
                      Row{"GreenExitOutsideIsRed", Colour::green, Event::exit, Where::outside, Colour::red, false},
                      Row{"GreenExitInsideStaysGreen", Colour::green, Event::exit, Where::inside, Colour::green, true},
                      Row{"RedExitOutsideStaysRed", Colour::red, Event::exit, Where::outside, Colour::red, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Vexa_Park_PlaceTest, TheFootprintIsTheEnclosingBoxOnXAndZ) {
  auto& p = start();
  const Vec3 c = center();
  struct Case {
    const char* name;
    Vec3 offset;
    bool inside;
  };
  for (const Case k : {Case{"centre", Vec3(0, 0, 0), true}, Case{"far above", Vec3(1, 80, 2), true},
                       Case{"below", Vec3(-1, -30, -2), true}, Case{"just inside x", Vec3(1.99f, 0, 0), true},
                       Case{"just outside x", Vec3(2.01f, 0, 0), false}, Case{"just outside z", Vec3(0, 0, -3.01f), false},
                       Case{"corner", Vec3(1.9f, 0, 2.9f), true}})
    EXPECT_EQ(p.Is_Inside(c + k.offset), k.inside) << k.name;
  // Turned 45 degrees, the enclosing rectangle holds corners the box itself
  // does not: its half sizes are (2 + 3) / sqrt(2) = 3.54 on both axes.
  p.transform().set_euler_angles(Vec3(0.0f, 45.0f, 0.0f));
  EXPECT_TRUE(p.Is_Inside(c + Vec3(3.3f, 0.0f, 3.3f)));
  EXPECT_TRUE(p.Is_Inside(c + Vec3(-3.5f, 10.0f, 3.5f)));
  EXPECT_FALSE(p.Is_Inside(c + Vec3(3.6f, 0.0f, 0.0f)));
}

TEST_F(Vexa_Park_PlaceTest, ThreeCornersInsideKeepThePlaceRedWhateverTheLever) {
  auto& p = start();
  car().Gear_Type = 1;
  put_car(Where::three_inside);
  EXPECT_FALSE(p.Check_all_Transforms());
  paint(p, Colour::red);
  send(p, Event::stay);
  EXPECT_TRUE(p.Is_Red());
  EXPECT_FALSE(engine.pending_load());
  put_car(Where::inside);
  EXPECT_TRUE(p.Check_all_Transforms());
}

TEST_F(Vexa_Park_PlaceTest, GreenInPWinsAtTheStayStepAndGreenInDShowsTheArrowAtP) {
  auto& p = start();
  put_car(Where::inside);
  car().Gear_Type = 0;
  send(p, Event::enter);
  tutorial_arrow().set_active(false);
  send(p, Event::stay);
  EXPECT_TRUE(p.Is_Green());
  EXPECT_TRUE(tutorial_arrow().active_self());
  EXPECT_FALSE(engine.pending_load());
  EXPECT_FALSE(manager().is_Checked_Park);
  car().Gear_Type = 1;
  send(p, Event::stay);
  EXPECT_EQ(engine.pending_load(), "Win_Scene");
  EXPECT_TRUE(manager().is_Checked_Park);
  EXPECT_EQ(store.get_int("Succedded_Park"), 1);
  // Several colliders inside call Park in the same step: the latch holds.
  send(p, Event::stay);
  EXPECT_EQ(store.get_int("Succedded_Park"), 1);
}

TEST_F(Vexa_Park_PlaceTest, AHudThatCannotPointAtPStillLetsTheCarWin) {
  auto& p = start();
  // No animator for the tutorial arrow: showing it at P ends in a fault.
  tutorial_arrow().destroy_component(*tutorial_arrow().get_component<platform::Animator>());
  step();
  put_car(Where::inside);
  car().Gear_Type = 1;
  send(p, Event::enter);
  send(p, Event::stay);
  EXPECT_TRUE(p.Is_Green());
  EXPECT_EQ(engine.pending_load(), "Win_Scene");
}

TEST_F(Vexa_Park_PlaceTest, WithoutALiveCarThePlaceCountsTheCarAsNotInside) {
  auto& p = start();
  manager().activePlayerVehicle.reset();
  send(p, Event::enter);
  EXPECT_FALSE(p.Active_PLayer_Vehicle);
  EXPECT_FALSE(p.Check_all_Transforms());
  send(p, Event::stay);
  EXPECT_TRUE(p.Is_Red());
  // A car registered later is taken up at the next event.
  manager().activePlayerVehicle.reset(&car());
  put_car(Where::inside);
  send(p, Event::stay);
  EXPECT_EQ(p.Active_PLayer_Vehicle.get(), &car());
  EXPECT_TRUE(p.Is_Green());
}

// Through the physics world: a car moved into and out of the place by its
// transform (a kinematic body), the events coming from the trigger volume.
TEST_F(Vexa_Park_PlaceTest, ACarDrivingInAndOutThroughThePhysicsWorld) {
  extra = [](platform::Scene& s) {
    SceneObject& car = *s.find("Player_Car");
    auto& body = car.add_component<platform::RigidBody>();
    body.is_kinematic = true;
    auto& box = car.add_component<platform::Collider>();
    box.size = Vec3(2.0f, 1.0f, 4.0f);
    box.center = Vec3(0.0f, 0.5f, 0.0f);
    // A traffic car that crosses the place first.
    SceneObject& other = s.create_object("Traffic_Car");
    other.add_component<platform::RigidBody>().is_kinematic = true;
    other.add_component<platform::Collider>().size = Vec3(2.0f, 1.0f, 4.0f);
    other.transform().set_position(Vec3(0.0f, 0.0f, -1000.0f));
  };
  auto& p = start();
  car().Gear_Type = 0;
  put_car(Where::outside);
  step(3);
  EXPECT_TRUE(p.Is_Yellow());

  SceneObject& traffic = *engine.scene().find("Traffic_Car");
  traffic.transform().set_position(center());
  step(3);
  EXPECT_TRUE(p.Is_Red()) << "any collider turns the place red";
  EXPECT_FALSE(p.Arrow->active_self());
  traffic.transform().set_position(Vec3(0.0f, 0.0f, -1000.0f));
  step(3);
  EXPECT_TRUE(p.Is_Red());

  // Rolling in: red while partly inside, green once all four corners are.
  const Vec3 c = center();
  for (float z = c.z - 9.0f; z <= c.z; z += 0.5f) {
    place_car(c.x, z);
    step();
    if (z < c.z - 1.0f) {
      EXPECT_FALSE(p.Is_Green()) << "z " << z;
    }
  }
  EXPECT_TRUE(p.Is_Green());
  EXPECT_FALSE(engine.pending_load());

  // Backing out completely: red at the exit step, and it stays red.
  put_car(Where::outside);
  step(3);
  EXPECT_TRUE(p.Is_Red());
  step(3);
  EXPECT_TRUE(p.Is_Red());
}

// The state told by shape beside the colour, on the game's own place: the
// dashes alone outside, a filled corner mark per corner inside, and the
// solid outline and the "P" badge once all four are in; each in the colour
// of the state, which colour assist makes yellow, orange and blue; the
// blue place wins as the green one does.
TEST_F(Vexa_Park_PlaceTest, TheCuesShowTheStateByShapeInThePlacesColour) {
  for (const bool assist : {false, true}) {
    SCOPED_TRACE(assist ? "colour assist" : "usual colours");
    if (assist) store.set_int("Colour_Assist", 1);
    auto& p = start();
    car().Gear_Type = 0;  // in D: green does not win
    auto& cues = platform::require(p.get_component<Park_Place_Cues>(), "cues on the place");
    ASSERT_EQ(cues.Corner_Marks.size(), 4u);
    auto filled = [&] {
      int n = 0;
      for (const auto& mark : cues.Corner_Marks) n += mark->find_child("Fill")->active_self() ? 1 : 0;
      return n;
    };
    auto colour_of = [](const SceneObject& o) { return o.get_component<platform::MeshDrawer>()->material(0)->color; };
    auto corners_inside = [&] {
      int n = 0;
      for (const auto* check : {&car().FL_Park_Check, &car().FR_Park_Check, &car().RL_Park_Check, &car().RR_Park_Check})
        n += p.Is_Inside((*check)->transform().position()) ? 1 : 0;
      return n;
    };
    struct Step {
      Where where;
      Event event;
      bool solid;
    };
    for (const Step& s : {Step{Where::outside, Event::stay, false}, Step{Where::three_inside, Event::enter, false},
                          Step{Where::inside, Event::stay, true}, Step{Where::outside, Event::exit, false}}) {
      put_car(s.where);
      if (s.event != Event::stay || s.where != Where::outside) send(p, s.event);
      step();
      const int inside = corners_inside();
      EXPECT_EQ(inside > 0 && inside < 4, s.where == Where::three_inside) << "a car part way in";
      EXPECT_EQ(filled(), inside);
      EXPECT_EQ(cues.Solid_Outline->active_self(), s.solid);
      EXPECT_EQ(cues.P_Badge->active_self(), s.solid);
      EXPECT_EQ(p.Is_Green(), s.solid);
      EXPECT_TRUE(platform::colors::same(colour_of(*cues.Corner_Marks[0]), p.Place_Color()));
      if (s.solid) {
        EXPECT_TRUE(platform::colors::same(colour_of(*cues.Solid_Outline), p.Place_Color()));
      }
    }
    // Red and green are not the place's colours with assist: blue for inside.
    EXPECT_EQ(platform::colors::same(p.green, platform::Color(0, 1, 0, 1)), !assist);
    if (!assist) continue;
    EXPECT_GT(p.green.b, p.green.g);
    // The blue place wins in P as the green one does.
    car().Gear_Type = 1;
    put_car(Where::inside);
    send(p, Event::enter);
    send(p, Event::stay);
    EXPECT_EQ(engine.pending_load(), "Win_Scene");
  }
}

}  // namespace
}  // namespace session_test
