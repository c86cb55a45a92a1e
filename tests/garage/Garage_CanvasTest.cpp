// The car showcase: the car on show, the slides between the fixed places,
// the ends of the row of cars, painting from the stored indexes and from the
// paint buttons, and the turntable.
#include <gtest/gtest.h>

#include "Showcase_Fixture.h"
#include "support/Trace_Lines.h"
#include "garage/Garage_Cars_1_color_SO_Base_Class.h"
#include "garage/Garage_Cars_2_color_SO_Base_Class.h"

namespace garage_test {
namespace {

const Vec3 Showcase{-0.2f, -15.5f, 40.0f};
const Vec3 Left_Stay{12.6f, -15.5f, 40.0f};
const Vec3 Right_Stay{-20.0f, -15.5f, 40.0f};

// The trace so far; reading closes it.
std::vector<nlohmann::json> events(const fs::path& file, const std::string& event) {
  platform::Trace::close();
  return test::trace_events(file, event);
}

class Garage_Canvas_Test : public Showcase_Fixture {
 protected:
  fs::path open_trace() {
    const fs::path file = folder.path() / "trace.jsonl";
    platform::Trace::open(file.string());
    return file;
  }
  // Long enough for every slide started so far to end.
  void settle() { frames(40); }
};

TEST_F(Garage_Canvas_Test, OpensWithCarZeroOnTheShowcaseAndEveryCarInItsFirstColour) {
  const auto trace = open_trace();
  open();
  Garage_Canvas& garage = showcase();
  EXPECT_EQ(garage.current_car_index, 0);
  ASSERT_EQ(garage.All_Avaible_Cars.size(), 5u);
  EXPECT_EQ(position(0), Showcase) << "placed at once, without a slide";
  EXPECT_TRUE(garage.All_Avaible_Cars[0]->is_Selected);
  for (int car = 1; car < Cars; ++car) EXPECT_EQ(position(car), start()) << "car " << car << " stays where it stood";
  for (const auto& key : {"Car_Color_0", "Car_Color_1", "Car_Color_2", "Car_Color_3_Main", "Car_Color_3_Line",
                          "Car_Color_4", "Car_Color_5"})
    EXPECT_TRUE(store.has(key)) << key << " seeded on the first frame";
  // A fresh store: every car comes on show in the first colour of its lists.
  for (int car = 0; car < 4; ++car) {
    SCOPED_TRACE("car " + std::to_string(car));
    expect_color(drawn(car, "Body"), paint(car, 0), "body");
    if (car == Two_Color) expect_color(drawn(car, "White Line"), stripe(0), "stripe");
    garage.Change_Car_to_Right();
  }
  std::vector<int> shown;
  for (const auto& e : events(trace, "car_on_show")) shown.push_back(e["index"]);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(Garage_Canvas_Test, StepsSlideTheCarsBetweenTheFixedPlacesAndStopAtTheEnds) {
  open();
  Garage_Canvas& garage = showcase();
  garage.Change_Car_to_Left();
  EXPECT_EQ(garage.current_car_index, 0) << "nothing left of the first car";
  EXPECT_FALSE(garage.has_sequences());
  for (int step = 1; step < Cars; ++step) {
    garage.Change_Car_to_Right();
    EXPECT_EQ(garage.current_car_index, step) << "the index moves at once";
    settle();
    EXPECT_EQ(position(step), Showcase);
    EXPECT_EQ(position(step - 1), Left_Stay);
    EXPECT_FALSE(garage.All_Avaible_Cars[static_cast<std::size_t>(step - 1)]->is_Selected);
  }
  garage.Change_Car_to_Right();
  EXPECT_EQ(garage.current_car_index, Cars - 1) << "nothing right of the last car";
  EXPECT_FALSE(garage.has_sequences());
  garage.Change_Car_to_Left();
  settle();
  EXPECT_EQ(garage.current_car_index, Cars - 2);
  EXPECT_EQ(position(Cars - 2), Showcase);
  EXPECT_EQ(position(Cars - 1), Right_Stay);
}

TEST_F(Garage_Canvas_Test, AStepPressedDuringTheSlidesStartsFromWhereTheCarsAreAndTheLastSlideDecides) {
  open();
  Garage_Canvas& garage = showcase();
  garage.Change_Car_to_Right();
  frames(12);
  const Vec3 halfway = position(1);
  ASSERT_GT(halfway.x, Right_Stay.x + 1.0f);
  ASSERT_LT(halfway.x, Showcase.x - 1.0f);
  garage.Change_Car_to_Left();
  EXPECT_EQ(garage.current_car_index, 0);
  // The new slide's first step starts from the car's place, not from a fixed one.
  EXPECT_LT(glm::distance(position(1), halfway), 1.0f);
  settle();
  EXPECT_EQ(position(0), Showcase);
  EXPECT_EQ(position(1), Right_Stay) << "the slide started last decides where the car rests";
}

TEST_F(Garage_Canvas_Test, TheCarComingOnShowIsPaintedFromItsStoredIndexWhileItSlidesIn) {
  store.set_int("Car_Color_1", 2);
  store.set_int("Car_Color_3_Main", 1);
  store.set_int("Car_Color_3_Line", 3);
  open();
  Garage_Canvas& garage = showcase();
  garage.Change_Car_to_Right();
  EXPECT_NE(position(1), Showcase);
  expect_color(drawn(1, "Body"), paint(1, 2), "car 1 at the step");
  garage.Change_Car_to_Right();
  garage.Change_Car_to_Right();
  expect_color(drawn(3, "Body"), paint(3, 1), "car 3 body");
  expect_color(drawn(3, "White Line"), stripe(3), "car 3 stripe");
}

TEST_F(Garage_Canvas_Test, APaintButtonRepaintsTheCarOnShowAndStoresItsIndex) {
  const auto trace = open_trace();
  open();
  Garage_Canvas& garage = showcase();
  garage.Set_Skin_of_Current_Car(3);
  expect_color(drawn(0, "Body"), paint(0, 3), "car 0");
  EXPECT_EQ(store.get_int("Car_Color_0"), 3);
  const auto one = engine.resources().record<Garage_Cars_1_color_SO_Base_Class>(Garage_Canvas::Paint_Record_Path(0));
  expect_color(one->Current_Color, paint(0, 3), "the record's current colour");
  expect_color(drawn(0, "White Line"), platform::colors::white, "a one-colour car's stripe material");

  // Car 3: one press sets body and stripe to the same position of their lists.
  for (int i = 0; i < 3; ++i) garage.Change_Car_to_Right();
  garage.Set_Skin_of_Current_Car(2);
  EXPECT_EQ(store.get_int("Car_Color_3_Main"), 2);
  EXPECT_EQ(store.get_int("Car_Color_3_Line"), 2);
  expect_color(drawn(3, "Body"), paint(3, 2), "car 3 body");
  expect_color(drawn(3, "White Line"), stripe(2), "car 3 stripe");
  const auto two = engine.resources().record<Garage_Cars_2_color_SO_Base_Class>(Garage_Canvas::Paint_Record_Path(3));
  expect_color(two->Current_Color_1, paint(3, 2), "current body colour");
  expect_color(two->Current_Color_2, stripe(2), "current stripe colour");

  // A car without a "Body" material shows unpainted and its choice is not stored.
  garage.Change_Car_to_Right();
  store.set_int("Car_Color_4", 1);
  garage.Set_Skin_of_Current_Car(2);
  EXPECT_EQ(store.get_int("Car_Color_4"), 1);

  const auto painted = events(trace, "paint");
  ASSERT_EQ(painted.size(), 2u);
  EXPECT_EQ(painted[0]["car"], 0);
  EXPECT_EQ(painted[0]["index"], 3);
  EXPECT_EQ(painted[1]["car"], 3);
  EXPECT_EQ(painted[1]["index"], 2);
}

TEST_F(Garage_Canvas_Test, RepaintingOneCarNeverRecoloursAnotherThatSharesItsMaterial) {
  open();
  Garage_Canvas& garage = showcase();
  const auto shared = platform::Material::load(engine.resources(), Shared_Body);
  garage.Set_Skin_of_Current_Car(3);
  expect_color(drawn(0, "Body"), paint(0, 3), "car 0");
  expect_color(drawn(1, "Body"), platform::colors::white, "car 1, drawn with the shared material");
  expect_color(shared->color, platform::colors::white, "the shared material");
  garage.Change_Car_to_Right();
  garage.Set_Skin_of_Current_Car(1);
  expect_color(drawn(1, "Body"), paint(1, 1), "car 1");
  expect_color(drawn(0, "Body"), paint(0, 3), "car 0 keeps its paint");
  expect_color(shared->color, platform::colors::white, "the shared material");
}

TEST_F(Garage_Canvas_Test, AnIndexOutsideTheColourListShowsTheFirstColourWithOneWarning) {
  store.set_int("Car_Color_0", 9);
  store.set_int("Car_Color_3_Line", -1);
  const auto trace = open_trace();
  testing::internal::CaptureStderr();
  open();
  Garage_Canvas& garage = showcase();
  expect_color(drawn(0, "Body"), paint(0, 0), "stored 9");
  EXPECT_EQ(store.get_int("Car_Color_0"), 9) << "showing it leaves the save alone";
  // Back and forth: the same bad index again, no second warning.
  garage.Change_Car_to_Right();
  garage.Change_Car_to_Left();
  for (int i = 0; i < 3; ++i) garage.Change_Car_to_Right();
  expect_color(drawn(3, "White Line"), stripe(0), "stored stripe -1");
  // A paint button past the end of the list paints and stores the first colour.
  garage.Set_Skin_of_Current_Car(7);
  expect_color(drawn(3, "Body"), paint(3, 0), "passed 7");
  EXPECT_EQ(store.get_int("Car_Color_3_Main"), 0);
  EXPECT_EQ(store.get_int("Car_Color_3_Line"), 0);
  frames(5);
  const std::string log = testing::internal::GetCapturedStderr();
  auto count = [&log](const std::string& what) {
    std::size_t n = 0;
    for (auto at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("paint index 9 is outside the 4 colours of Colors"), 1u) << log;
  EXPECT_EQ(count("paint index -1 is outside the 4 colours of Unlocked_Colors_2"), 1u) << log;
  EXPECT_EQ(count("paint index 7 is outside"), 2u) << "one for each list: " << log;
  EXPECT_TRUE(events(trace, "fault").empty());
}

TEST_F(Garage_Canvas_Test, TheCarOnShowTurnsOnceItsDelayHasPassedAndStopsWhenItLeaves) {
  open();
  Garage_Canvas& garage = showcase();
  SceneObject& car0 = *garage.All_Avaible_Cars[0]->Car;
  SceneObject& car1 = *garage.All_Avaible_Cars[1]->Car;
  const auto rest = car0.transform().rotation();
  frames(50);
  EXPECT_EQ(car0.transform().rotation(), rest) << "still within TimeToStartSpin";
  EXPECT_TRUE(garage.All_Avaible_Cars[0]->spin_stopped);
  frames(60);
  EXPECT_FALSE(garage.All_Avaible_Cars[0]->spin_stopped);
  const float turned = glm::degrees(glm::angle(glm::inverse(rest) * car0.transform().rotation()));
  EXPECT_NEAR(turned, 12.0f * (110 - 60) / 60.0f, 1.0f) << "12 degrees a second once turning";

  garage.Change_Car_to_Right();
  frames(1);
  const auto left_at = car0.transform().rotation();
  const auto car1_rest = car1.transform().rotation();
  frames(50);
  EXPECT_EQ(car0.transform().rotation(), left_at) << "the car that left stops where it is";
  EXPECT_TRUE(garage.All_Avaible_Cars[1]->is_Selected) << "the car on show turns in its turn";
  EXPECT_EQ(car1.transform().rotation(), car1_rest);
  frames(30);
  EXPECT_NE(car1.transform().rotation(), car1_rest);
}

}  // namespace
}  // namespace garage_test
