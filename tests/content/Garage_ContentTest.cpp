// The garage's content: every garage car has a platform with the drive's
// model, a price and a paint record that the paint buttons can reach, and
// the garage and customization scenes load and run without a content fault.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "garage/Car_Platform.h"
#include "garage/Car_Prices_SO_Base_Class.h"
#include "garage/Garage_Canvas.h"
#include "garage/Garage_Cars_1_color_SO_Base_Class.h"
#include "garage/Garage_Cars_2_color_SO_Base_Class.h"
#include "garage/Showcase_Controls.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/render/MeshDrawer.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text3D.h"
#include "platform/vehicle/VehicleList.h"
#include "support/Temp_Folder.h"
#include "support/Trace_Lines.h"

namespace {

namespace fs = std::filesystem;
using platform::SceneObject;

// The loops and the expected list sizes both use this, so a car added to the content alone fails
// the tests until the number follows.
constexpr int Garage_Cars = 8;  // ownership keys exist for eight cars

// Takes in inactive children and keeps repeats, so two models match only if each material occurs
// equally often. Sorting makes the order of the drawers irrelevant.
std::vector<std::string> material_names(const SceneObject& root) {
  std::vector<std::string> names;
  for (auto* drawer : root.get_components_in_children<platform::MeshDrawer>(true))
    for (const auto& m : drawer->shared_materials()) names.push_back(m->name);
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the real content on an empty save in a folder of its own, with the trace open so that
// content faults can be read back. The order of the members matters: store refers into engine, and
// folder is declared first so that it is removed only after the engine is gone.
class Garage_Content : public ::testing::Test {
 protected:
  Garage_Content() {
    store.open(folder.path() / "save");
    Save_Manager::Set_Save_System(engine);
    platform::Trace::open(trace().string());
  }
  ~Garage_Content() override { platform::Trace::close(); }

  fs::path trace() const { return folder.path() / "trace.jsonl"; }
  // Closes the trace before reading it, so events after this call are not recorded. It therefore
  // belongs at the end of a test.
  std::vector<std::string> faults() {
    platform::Trace::close();
    std::vector<std::string> out;
    for (const auto& j : test::trace_events(trace(), "fault")) out.push_back(j.value("what", ""));
    return out;
  }

  test::Temp_Folder folder;
  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content"}};
  platform::PreferenceStore& store = engine.store();
};

TEST_F(Garage_Content, EveryGarageCarHasAPlatformAPriceAndAPaintRecord) {
  ASSERT_TRUE(engine.load_scene_now("Garage"));
  engine.step(1.0f / 60);
  const Garage_Canvas& garage = *engine.scene().find_component<Garage_Canvas>();
  // Fatal on a mismatch, since the loop below indexes this list up to Garage_Cars.
  ASSERT_EQ(garage.All_Avaible_Cars.size(), static_cast<std::size_t>(Garage_Cars));
  const auto prices = engine.resources().record<Car_Prices_SO_Base_Class>(Car_Prices_SO_Base_Class::Path);
  EXPECT_EQ(prices->CashCost.size(), static_cast<std::size_t>(Garage_Cars));
  EXPECT_EQ(prices->DiamondCost.size(), static_cast<std::size_t>(Garage_Cars));
  const auto& swatches = engine.scene().find_component<Showcase_Controls>()->Swatches;
  const auto& vehicles = platform::VehicleList::of(engine);
  for (int car = 0; car < Garage_Cars; ++car) {
    SCOPED_TRACE("car " + std::to_string(car));
    const Car_Platform& platform = *garage.All_Avaible_Cars[static_cast<std::size_t>(car)];
    ASSERT_TRUE(platform.Car);
    EXPECT_EQ(platform.Car->tag(), "Car");
    // The drive's model: the same materials as the vehicle list's template.
    const SceneObject& drive = engine.resources().prototype(vehicles.template_path(car));
    const auto model = material_names(*platform.Car->find_child("Body"));
    EXPECT_EQ(model, material_names(*drive.find_child("Body")));
    EXPECT_EQ(std::count(model.begin(), model.end(), "Body"), 1);
    // Only the two-colour car may have a line to paint; on any other car the expected count is 0.
    EXPECT_EQ(std::count(model.begin(), model.end(), "White Line"), car == Garage_Canvas::Two_Color_Car_Index ? 1 : 0);
    for (const char* label : {"Plate", "RightDoorText", "LeftDoorText", "CowlingText", "TailboardText"}) {
      const SceneObject* part = platform.Car->find_descendant(label);
      EXPECT_TRUE(part && part->get_component<platform::Text3D>()) << label;
    }
    EXPECT_NE(platform.Car->find_descendant("Apron"), nullptr);

    const auto offer = prices->Offer_For(car);
    // The first car's offer is not checked, because it is owned on an empty save and needs no
    // price.
    if (car == 0) {
      EXPECT_EQ(store.get_int(Save_Keys::Car_Owned(car)), 1) << "the first car is owned from the start";
    } else {
      EXPECT_GT(offer.cost, 0) << "every other car has a price";
    }
    // Colours for the paint buttons: at least one, and no more than there are swatches.
    std::size_t colours = 0;
    const std::string path = Garage_Canvas::Paint_Record_Path(car);
    if (car == Garage_Canvas::Two_Color_Car_Index) {
      const auto record = engine.resources().record<Garage_Cars_2_color_SO_Base_Class>(path);
      EXPECT_EQ(record->Unlocked_Colors_1.size(), record->Unlocked_Colors_2.size());
      // The lists should be equally long, but that check is not fatal; the shorter one counts, so
      // lists of 4 and 3 would give 3 colours.
      colours = std::min(record->Unlocked_Colors_1.size(), record->Unlocked_Colors_2.size());
    } else {
      colours = engine.resources().record<Garage_Cars_1_color_SO_Base_Class>(path)->Colors.size();
    }
    EXPECT_GE(colours, 1u);
    EXPECT_LE(colours, swatches.size());
  }
  // Some cars are sold for diamonds.
  EXPECT_TRUE(std::any_of(prices->CashCost.begin(), prices->CashCost.end(), [](int c) { return c == 0; }));
  // Comes last because it closes the trace; it covers the scene load and each record and template
  // read above.
  EXPECT_TRUE(faults().empty());
}

TEST_F(Garage_Content, TheGarageAndTheDressingSceneRunWithoutAFault) {
  for (const char* name : {"Garage", "Customization"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(engine.load_scene_now(name));
    // 120 steps of 1/60 s give each scene two seconds, so faults raised after loading are caught
    // too.
    for (int i = 0; i < 120; ++i) engine.step(1.0f / 60);
  }
  // Every car of the garage on show, painted in each of its colours.
  ASSERT_TRUE(engine.load_scene_now("Garage"));
  engine.step(1.0f / 60);
  Garage_Canvas& garage = *engine.scene().find_component<Garage_Canvas>();
  // The index only counts the rounds: the car being painted is whichever one the garage shows, and
  // Change_Car_to_Right moves on to the next. The step after it lets the newly shown car run a
  // frame before it is painted.
  for (int car = 0; car < Garage_Cars; ++car) {
    for (int k = 0; k < 4; ++k) garage.Set_Skin_of_Current_Car(k);
    garage.Change_Car_to_Right();
    engine.step(1.0f / 60);
  }
  // Compared with an empty list rather than tested with empty(), so a failure prints the text of
  // each fault.
  EXPECT_EQ(faults(), std::vector<std::string>{});
}

}  // namespace
