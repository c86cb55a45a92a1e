// The built game, played by a script from a save with 5000 dollars: step to
// car 1, buy it, paint it red, PLAY, pick a card; the drive then starts in
// car 1 in that paint. Headless, the trace and the save tell; in a window
// under Xvfb, the screenshot of the drive shows the red car.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/store/PreferenceStore.h"
#include "support/Png_Files.h"
#include "support/Run_Command.h"
#include "support/Temp_Folder.h"
#include "support/Trace_Lines.h"


namespace {

namespace fs = std::filesystem;

const std::string App = CURBSIDE_BINARY_DIR "/curbside";
// Car 1's second colour in its paint record (Showcase/SOs/Paints/Garage_Car_2).
const std::vector<float> Red{0.75f, 0.1f, 0.12f, 1.0f};

const char* Buy_Script = R"(# step to car 1, buy it, paint it red, play, pick a card
0.5 tap Change_Car_Right
1.3 tap Purchase_Button
1.8 tap Paint_1
2.3 tap Play_Button
5.0 tap Back
)";

class Garage_Run : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(App)) GTEST_SKIP() << "the executable is not built";
    std::ofstream(script()) << Buy_Script;
  }
  fs::path script() const { return folder.path() / "buy.script"; }
  fs::path trace() const { return folder.path() / "trace.jsonl"; }
  fs::path save() const { return folder.path() / "save"; }
  std::string run_options() const {
    return " --content " CURBSIDE_SOURCE_DIR "/content --save-dir " + save().string() +
           " --store-set Dollar_Count=int:5000 --store-set is_Tutorial_played_new=int:1 --scene Garage --script " +
           script().string() + " --trace " + trace().string();
  }
  std::vector<nlohmann::json> events(const std::string& event) const { return test::trace_events(trace(), event); }
  // What the trace and the save say about the visit and the drive after it.
  void expect_bought_painted_and_driven() const {
    const auto purchases = events("purchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["car"], 1);
    EXPECT_EQ(purchases[0]["cost"], 900);
    EXPECT_EQ(purchases[0]["ok"], true);
    const auto paints = events("paint");
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0]["car"], 1);
    EXPECT_EQ(paints[0]["index"], 1);
    std::vector<std::string> scenes;
    for (const auto& e : events("scene_active")) scenes.push_back(e["scene"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Garage", "Card_Scene_1", "Map"}));
    const auto cars = events("player_car");
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0]["car"], 1);
    const auto body = cars[0]["paint"]["Body"].get<std::vector<float>>();
    ASSERT_EQ(body.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(body[static_cast<std::size_t>(i)], Red[static_cast<std::size_t>(i)], 1e-5f);
    EXPECT_TRUE(events("fault").empty());

    platform::PreferenceStore saved(save());
    EXPECT_EQ(saved.get_int("Car_2"), 1);
    EXPECT_EQ(saved.get_int("Dollar_Count"), 4100);
    EXPECT_EQ(saved.get_int("Selected_Car_Index"), 1);
    EXPECT_EQ(saved.get_int("Car_Color_1"), 1);
  }

  test::Temp_Folder folder;
};

TEST_F(Garage_Run, AScriptedVisitBuysAndPaintsCarOneAndTheDriveStartsInIt) {
  const auto r = test::run_command(App + " --headless --frames 500" + run_options() + " 2>&1");
  ASSERT_EQ(r.code, 0) << r.out;
  expect_bought_painted_and_driven();
}

TEST_F(Garage_Run, TheDrivesScreenshotShowsTheCarInItsNewPaint) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path png = folder.path() / "drive.png";
  // The windowed game loads the system's GL libraries, which keep
  // allocations until exit; leak checks of our own code run headless.
  const auto r = test::run_command("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 SDL_AUDIODRIVER=dummy "
                                   "xvfb-run -a -s '-screen 0 1280x720x24' " + App +
                                   " --window 1280x720 --screenshot " + png.string() + " --at-frame 500" +
                                   run_options() + " 2>&1");
  if (r.out.find("cannot open a display") != std::string::npos || r.out.find("xvfb-run: error") != std::string::npos)
    GTEST_SKIP() << "no display: " << r.out;
  ASSERT_EQ(r.code, 0) << r.out;
  expect_bought_painted_and_driven();
  const auto picture = test::read_png(png);
  ASSERT_TRUE(picture) << "no screenshot";
  const int w = picture->w, h = picture->h;
  // The camera follows the car from behind: its body fills the lower middle.
  // The car's first colour is blue, so without the new paint only the tail
  // lights are red there.
  int red = 0, area = 0;
  for (int y = h * 38 / 100; y < h * 76 / 100; ++y) {
    for (int x = w * 33 / 100; x < w * 67 / 100; ++x) {
      const auto [pr, pg, pb] = picture->at(x, y);
      ++area;
      if (pr > 120 && pg < 70 && pb < 70) ++red;
    }
  }
  EXPECT_GT(red, area / 8) << red << " red pixels of " << area;
}

}  // namespace
