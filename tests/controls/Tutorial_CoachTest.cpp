// The tutorial's coach: the way it reads from a level, and the tutorial of
// the game's own content played by a newcomer who does exactly what the
// prompts and hints say, and nothing else: a script written against their
// trace lines.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "controls/Tutorial_Coach.h"
#include "controls/Vexa_CarControllerV3.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Trace.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "session/Vexa_SceneManager.h"
#include "support/Temp_Folder.h"
#include "support/Trace_Lines.h"

namespace {

namespace fs = std::filesystem;
using platform::Vec2;
using nlohmann::json;

TEST(Tutorial_Coach_Way, CornersOfTheRouteThenAlongTheAisleAndIntoTheBay) {
  // East along an aisle, right (south) at its end, right (west) into the
  // next aisle, then right (north) into a bay on its north side. The point
  // on the place and one that hardly bends the way are no corners.
  const Vec2 place{-38.4f, 117.0f};
  const auto way = Tutorial_Coach::Way({-62.0f, 134.75f}, {{-40.0f, 134.9f}, {-14.0f, 134.75f}, {-14.0f, 105.25f}, place},
                                       place, {0.0f, -1.0f});
  ASSERT_EQ(way.size(), 3u);
  auto near = [](Vec2 a, Vec2 b) { return glm::distance(a, b) < 0.05f; };
  EXPECT_TRUE(near(way[0].at, {-14.0f, 134.75f}));
  EXPECT_TRUE(near(way[0].out, {0.0f, -1.0f}));
  EXPECT_TRUE(near(way[1].at, {-14.0f, 105.25f}));
  EXPECT_TRUE(near(way[1].out, {-1.0f, 0.0f}));
  EXPECT_TRUE(near(way[2].at, {-38.4f, 105.25f})) << "where the aisle meets the bay's axis";
  EXPECT_TRUE(near(way[2].out, {0.0f, 1.0f})) << "into the bay, whichever way its axis is given";
}

// The driving scene of the game's content on an empty save: the tutorial.
class Tutorial_Run : public ::testing::Test {
 protected:
  Tutorial_Run() {
    store.open(folder.path() / "save");
    Save_Manager::Set_Save_System(engine);
    engine.input().set_screen_size({2340.0f, 1080.0f});
  }
  ~Tutorial_Run() override { platform::Trace::close(); }

  fs::path trace_file() const { return folder.path() / "trace.jsonl"; }

  // The trace lines written since the last call.
  std::vector<json> new_lines() {
    std::vector<json> lines = test::trace_lines(trace_file());
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(read_, lines.size())));
    read_ += lines.size();
    return lines;
  }

  Vexa_SceneManager& start() {
    platform::Trace::open(trace_file().string());
    EXPECT_TRUE(engine.load_scene_now("Map"));
    return *engine.scene().find_component<Vexa_SceneManager>();
  }

  test::Temp_Folder folder{"curbside-tutorial"};
  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content", 2}};
  platform::PreferenceStore& store = engine.store();
  std::size_t read_ = 0;  // trace lines read so far
};

// The keys the newcomer holds for the gas, the brake and the steering.
struct Driving_Keys {
  std::string gas = "W", brake = "S", left = "A", right = "D";
};

// The newcomer's hands: keys work the on-screen controls as fingers would
// (W gas, S brake, A / D the wheel, or the player's own keys; 1 / 2 / 3 the
// lever's D / P / R).
struct Newcomer {
  platform::Input& input;
  std::set<std::string> prompts;  // shown now
  std::set<std::string> hints;
  bool gas_held = false;  // "hold the gas" stands until a prompt says otherwise
  std::map<std::string, int> keys_down;
  std::vector<std::string> taps;  // lever keys to tap this frame
  Driving_Keys keys = {};

  void Read(const json& line) {
    const std::string event = line.value("event", "");
    if (event != "tutorial_prompt" && event != "tutorial_hint") return;
    const std::string id = line.value("id", "");
    const bool shown = line.value("shown", false);
    auto& set = event == "tutorial_prompt" ? prompts : hints;
    if (shown) set.insert(id);
    else set.erase(id);
    if (!shown || event != "tutorial_prompt") return;
    // What each prompt asks for once, when it shows.
    if (id == "shift_to_d") taps.push_back("1");
    if (id == "hold_gas") gas_held = true;
    if (id == "brake") gas_held = false;
    if (id == "drive_in") {
      taps.push_back("1");
      gas_held = true;
    }
    if (id == "back_up") {
      taps.push_back("3");
      gas_held = true;
    }
    if (id == "shift_to_p") taps.push_back("2");
  }

  void Hold(const std::string& key, bool down) {
    const bool was = keys_down[key] != 0;
    if (down && !was) input.key_down(key);
    if (!down && was) input.key_up(key);
    keys_down[key] = down ? 1 : 0;
  }

  // Before a frame: lift last frame's taps, make this frame's, hold what is asked.
  void Act() {
    for (const char* lever : {"1", "2", "3"}) Hold(lever, false);
    for (const auto& key : taps) Hold(key, true);
    taps.clear();
    const bool braking = prompts.count("brake") > 0;
    Hold(keys.gas, gas_held && !braking && hints.count("too_fast") == 0);
    Hold(keys.brake, braking);
    const bool left = prompts.count("turn_left") || hints.count("steer_left");
    const bool right = prompts.count("turn_right") || hints.count("steer_right");
    Hold(keys.left, left && !right);
    Hold(keys.right, right && !left);
  }
};

struct Layout {
  int wheel;              // "controller_wheel"
  int left;               // "Controller_Left"
  bool remapped = false;  // the player's own keys: I, K, J, L
};
void PrintTo(const Layout& l, std::ostream* os) {
  *os << (l.wheel ? "wheel" : "arrows") << (l.left ? " on the left" : " on the right")
      << (l.remapped ? ", remapped keys" : "");
}

class Tutorial_Newcomer : public Tutorial_Run, public ::testing::WithParamInterface<Layout> {};

TEST_P(Tutorial_Newcomer, WhoDoesWhatThePromptsSayParksTheTutorialInTime) {
  store.set_int("controller_wheel", GetParam().wheel);
  store.set_int("Controller_Left", GetParam().left);
  Driving_Keys keys;
  if (GetParam().remapped) {
    // As the keys panel stores them; the old keys then work nothing.
    keys = {"I", "K", "J", "L"};
    store.set_string("Key_Gas", keys.gas);
    store.set_string("Key_Brake", keys.brake);
    store.set_string("Key_Left", keys.left);
    store.set_string("Key_Right", keys.right);
  }
  Vexa_SceneManager& manager = start();
  ASSERT_TRUE(manager.is_Tutorial);
  Newcomer newcomer{engine.input(), {}, {}, false, {}, {}, keys};
  std::vector<std::string> shown;  // the prompts in the order they came
  constexpr float dt = 1.0f / 60.0f;
  int frames = 0;
  while (engine.scene().name() == "Map" && frames < 99 * 60) {
    for (const json& line : new_lines()) {
      newcomer.Read(line);
      if (line.value("event", "") == "tutorial_prompt" && line.value("shown", false))
        shown.push_back(line.value("id", ""));
      if (line.value("event", "") == "fault") ADD_FAILURE() << line.dump();
    }
    newcomer.Act();
    engine.step(dt);
    ++frames;
  }
  EXPECT_EQ(engine.scene().name(), "Win_Scene") << "not parked after " << frames * dt << " s; prompts: "
                                                << testing::PrintToString(shown);
  // The lesson in its order: the gear, the gas, the sign, the three right
  // turns of the way, into the box, the brake, P. Stopping short or long of
  // the middle of the box adds a go forward or back before the brake again.
  const std::vector<std::string> lesson{"shift_to_d", "hold_gas", "follow",     "turn_right", "follow",
                                        "turn_right", "follow",   "turn_right", "drive_in",   "brake"};
  ASSERT_GE(shown.size(), lesson.size() + 1);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + lesson.size()), lesson);
  for (std::size_t k = lesson.size(); k + 1 < shown.size(); ++k)
    EXPECT_TRUE(shown[k] == "drive_in" || shown[k] == "back_up" || shown[k] == "brake") << shown[k];
  EXPECT_EQ(shown.back(), "shift_to_p");
}

INSTANTIATE_TEST_SUITE_P(Layouts, Tutorial_Newcomer,
                         ::testing::Values(Layout{1, 0}, Layout{0, 1}, Layout{0, 0, true}),
                         [](const ::testing::TestParamInfo<Layout>& i) {
                           return std::string(i.param.wheel ? "Wheel" : "Arrows") + (i.param.left ? "_Left" : "_Right") +
                                  (i.param.remapped ? "_Remapped_Keys" : "");
                         });

TEST_F(Tutorial_Run, GasInRBeforeDIsTheWrongWayAndTheHintGoesOnceTheCarComesBack) {
  start();
  constexpr float dt = 1.0f / 60.0f;
  std::vector<json> lines;
  auto run = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.step(dt);
    for (auto& l : new_lines()) lines.push_back(std::move(l));
  };
  auto hint_shown = [&](const std::string& id) {
    bool on = false;
    for (const json& l : lines)
      if (l.value("event", "") == "tutorial_hint" && l.value("id", "") == id) on = l.value("shown", false);
    return on;
  };
  run(0.2f);
  engine.input().key_down("W");  // still in R: the car backs away from the first corner
  run(3.0f);
  EXPECT_TRUE(hint_shown("wrong_way"));
  auto* prompt = engine.scene().find("Tutorial_Prompt");
  ASSERT_NE(prompt, nullptr);
  platform::SceneObject* hints = prompt->find_child("Hint_Panel");
  ASSERT_NE(hints, nullptr);
  EXPECT_TRUE(hints->active_self());
  EXPECT_NE(hints->find_child("Hint")->get_component<platform::Text>()->text.find("Wrong way"), std::string::npos);
  EXPECT_NE(prompt->find_child("Prompt")->get_component<platform::Text>()->text.find("Tap D"), std::string::npos)
      << "the prompt still asks for D";
  engine.input().key_up("W");
  engine.input().key_down("1");
  run(0.1f);
  engine.input().key_up("1");
  engine.input().key_down("W");
  run(4.0f);
  EXPECT_FALSE(hint_shown("wrong_way"));
}

TEST_F(Tutorial_Run, OutsideTheTutorialThereIsNoCoach) {
  store.set_int("is_Tutorial_played_new", 1);
  start();
  for (int i = 0; i < 10; ++i) engine.step(1.0f / 60.0f);
  EXPECT_EQ(engine.scene().find("Tutorial_Prompt"), nullptr) << "hidden";
  for (const json& l : new_lines()) EXPECT_NE(l.value("event", ""), "tutorial_prompt");
}

}  // namespace
