// The session manager: choosing and setting up the level, winning and losing.
#include <cmath>
#include <map>
#include <ostream>
#include <string>

#include "persistence/Save_Manager.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "session/Session_Fixture.h"

namespace session_test {
namespace {

// Builds a scene from stored preferences, loads the map and checks which level the session manager
// switches on, then calls Park() and Level_Loss() directly to check what a win or a loss records.
// Preferences, the level counts and the extra scene hook have to be set before load_map(), because
// the level is chosen during the load; work of the first frame shows only after step(). Results
// are read back from the preference store, the scene's active objects, the trace and the pending
// scene load. Wins and losses share the card counts and a latch, so the order of the two calls
// matters.
class Vexa_SceneManagerTest : public Session_Fixture {
 protected:
  // A player who has finished the tutorial and picked a card of this level.
  void returning_player(int difficulty) {
    // Runs before the two writes below, so the tutorial flag and the difficulty set here are the
    // values that stand at load time.
    Save_Manager::Set_Save_System(engine);
    store.set_int("is_Tutorial_played_new", 1);
    store.set_int("Selected_Level_Difficulty", difficulty);
  }

  // Which levels of a tree are switched on, as "position/index".
  std::vector<std::string> active_levels(const std::string& tree) const {
    // Position 0 is the tutorial and 1 to 5 are the difficulties. A level counts only if its
    // parents are on as well, so one that is switched on below an inactive root is left out. The
    // loop bounds come from the fixture's level counts, which must match the loaded scene.
    std::vector<std::string> out;
    for (int p = 0; p < 6; ++p)
      for (int v = 0; v < levels[static_cast<std::size_t>(p)]; ++v)
        if (level(tree, p, v).active_in_hierarchy()) out.push_back(std::to_string(p) + "/" + std::to_string(v));
    return out;
  }

  // Difficulty d is stored at index d - 1, so {3, 1, 1, 0, 0} means three cards at level 1 and one
  // each at levels 2 and 3.
  std::array<int, 5> cards() const {
    std::array<int, 5> out{};
    for (int d = 1; d <= 5; ++d) out[static_cast<std::size_t>(d - 1)] = store.get_int(Save_Keys::Card_Count(d));
    return out;
  }
};

TEST_F(Vexa_SceneManagerTest, WithoutTheTutorialFlagTheDriveIsTheTutorialAndWritesNoLevelIndex) {
  // Both values are decoys: the tutorial has to ignore difficulty 3 and leave the stored index 4
  // untouched.
  store.set_int("Selected_Level_Difficulty", 3);
  store.set_int("Level_Index", 4);
  auto& m = load_map();
  EXPECT_TRUE(m.is_Tutorial);
  EXPECT_EQ(m.Current_Level, 0);
  EXPECT_EQ(m.selected_level_index, 0);
  EXPECT_EQ(store.get_int("Level_Index"), 4);
  for (const char* tree : {Turn_Points, Park_Places, Blocks, Traffic})
    EXPECT_EQ(active_levels(tree), std::vector<std::string>{"0/0"}) << tree;
  EXPECT_EQ(m.Active_Park_Place.get(), &place(0, 0));
  const auto start = trace("level_start");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0]["difficulty"], 0);
  EXPECT_EQ(start[0]["tutorial"], true);
}

TEST_F(Vexa_SceneManagerTest, AnAuthoredTutorialSwitchForcesTheTutorialSetUp) {
  returning_player(4);
  // The switch is set on the component itself, and it wins although the stored flag says the
  // tutorial is done and difficulty 4 is selected.
  extra = [](platform::Scene& s) { s.find("_VexaSceneManager")->get_component<Vexa_SceneManager>()->is_Tutorial = true; };
  auto& m = load_map();
  EXPECT_EQ(m.Current_Level, 0);
  EXPECT_EQ(active_levels(Turn_Points), std::vector<std::string>{"0/0"});
}

TEST_F(Vexa_SceneManagerTest, EachDifficultySwitchesOnExactlyItsChosenLevel) {
  for (int difficulty = 1; difficulty <= 5; ++difficulty) {
    SCOPED_TRACE("difficulty " + std::to_string(difficulty));
    returning_player(difficulty);
    // No difficulty has an index 99, so finding v in the store further down proves that this load
    // wrote it, rather than an earlier round of the loop.
    store.set_int("Level_Index", 99);
    auto& m = load_map();
    const int v = m.selected_level_index;
    EXPECT_FALSE(m.is_Tutorial);
    EXPECT_EQ(m.Current_Level, difficulty);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, levels[static_cast<std::size_t>(difficulty)]);
    EXPECT_EQ(store.get_int("Level_Index"), v);
    const std::string chosen = std::to_string(difficulty) + "/" + std::to_string(v);
    for (const char* tree : {Turn_Points, Park_Places, Blocks, Traffic})
      EXPECT_EQ(active_levels(tree), std::vector<std::string>{chosen}) << tree;
    EXPECT_EQ(m.Active_Park_Place.get(), &place(difficulty, v));
    EXPECT_EQ(m.ParkPlaces.get(), &place(difficulty, v));
    EXPECT_EQ(m.TimeManager.get(), m.get_component<Time_Manager>());
    // The route is that level's turn points, in child order.
    const SceneObject& route = level(Turn_Points, difficulty, v);
    ASSERT_EQ(m.Park_Place_Turn_Points_Container.size(), 2u);
    ASSERT_EQ(m.Current_level_Park_Place_Turn_Points.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(m.Park_Place_Turn_Points_Container[static_cast<std::size_t>(k)].get(), &route.child(k));
      EXPECT_EQ(m.Current_level_Park_Place_Turn_Points[static_cast<std::size_t>(k)],
                route.child(k).transform().position());
    }
    EXPECT_EQ(m.Current_level_Park_Place_Turn_Points_counter, 0);
    // The last entry belongs to this round's load.
    const auto start = trace("level_start").back();
    EXPECT_EQ(start["difficulty"], difficulty);
    EXPECT_EQ(start["index"], v);
    EXPECT_EQ(start["tutorial"], false);
  }
}

TEST_F(Vexa_SceneManagerTest, TheLevelIndexIsDrawnUniformlyAmongTheDifficultysLevels) {
  // A fixed seed makes the 300 draws the same on every run, so the bounds below cannot fail now
  // and then by chance.
  engine.random().seed(7);
  returning_player(3);  // three levels under difficulty level 3
  std::map<int, int> seen;
  // With a chance of 1/3 per index, the standard deviation is sqrt(300 * 1/3 * 2/3), about 8.2;
  // the bounds below follow from it.
  const int drives = 300;
  for (int i = 0; i < drives; ++i) {
    load_map();
    ++seen[store.get_int("Level_Index")];
  }
  // Has to hold before the loop, which looks only at indices that were drawn and would miss one
  // that never came up.
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& [index, count] : seen) {
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 3);
    // 100 expected each; six standard deviations is about 49.
    EXPECT_GT(count, 50) << "index " << index;
    EXPECT_LT(count, 150) << "index " << index;
  }
}

TEST_F(Vexa_SceneManagerTest, ADifficultyWithoutLevelsChoosesIndexZero) {
  // Leaves difficulty 2 without a single level, so there is nothing to draw from.
  levels = {1, 2, 0, 3, 2, 2};
  returning_player(2);
  auto& m = load_map();
  EXPECT_EQ(m.selected_level_index, 0);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store.get_int("Level_Index", -1), 0);
}

TEST_F(Vexa_SceneManagerTest, NoTrafficOptionSwitchesNoTrafficOn) {
  returning_player(2);
  store.set_int("Is_Traffic_Exist", 0);
  auto& m = load_map();
  EXPECT_FALSE(m.Is_Traffic_On);
  EXPECT_TRUE(active_levels(Traffic).empty());
  // Checks the root's own switch as well, since active_levels() would also be empty if only the
  // levels below it were off.
  EXPECT_FALSE(root(Traffic).active_self());
  // The rest of the level is set up as usual.
  EXPECT_EQ(active_levels(Park_Places).size(), 1u);
}

TEST_F(Vexa_SceneManagerTest, WithoutBlocksOnlyAllTrafficAndTheTurnPointTreeAreSwitchedOn) {
  returning_player(2);
  store.set_int("Is_Blocks_Exist", 0);
  auto& m = load_map();
  EXPECT_TRUE(root("All_Traffic").active_self());
  EXPECT_TRUE(active_levels(Blocks).empty());
  EXPECT_TRUE(active_levels(Park_Places).empty());
  EXPECT_TRUE(active_levels(Turn_Points).empty());
  // active_self() looks at this object alone, so the difficulty's branch can be on while
  // active_levels() finds no usable level in the tree.
  EXPECT_TRUE(root(Turn_Points).child(2).active_self());
  EXPECT_FALSE(m.Active_Park_Place);
  EXPECT_TRUE(m.Current_level_Park_Place_Turn_Points.empty());
  // The two route lists part ways here: the container still gets its two turn points, while the
  // list of their positions stays empty.
  EXPECT_EQ(m.Park_Place_Turn_Points_Container.size(), 2u);
}

TEST_F(Vexa_SceneManagerTest, WithTheLevelSwitchOffNothingOfTheLevelIsSwitchedOn) {
  returning_player(2);
  is_level_on = false;
  auto& m = load_map();
  for (const char* tree : {Turn_Points, Park_Places, Blocks}) EXPECT_FALSE(root(tree).active_self()) << tree;
  EXPECT_FALSE(m.Active_Park_Place);
  // Unlike the case without blocks, not even the container of turn points is filled.
  EXPECT_TRUE(m.Park_Place_Turn_Points_Container.empty());
}

TEST_F(Vexa_SceneManagerTest, AParkingPlaceAuthoredActiveIsStillTheDrivesPlace) {
  // With one level per difficulty the drawn index can only be 0, which makes place(2, 0) the one
  // right answer.
  levels = {1, 1, 1, 1, 1, 1};
  returning_player(2);
  extra = [](platform::Scene& s) { s.find_including_inactive("Park Places")->child(2).child(0).set_active(true); };
  auto& m = load_map();
  EXPECT_EQ(m.Active_Park_Place.get(), &place(2, 0));
}

TEST_F(Vexa_SceneManagerTest, TimeLimitsByDifficultyAndLevelIndex) {
  auto& limits = *load_map().get_component<Time_Manager>();
  EXPECT_EQ(limits.Limit(1, 1), 80);
  EXPECT_EQ(limits.Limit(3, 2), 60);
  EXPECT_EQ(limits.Limit(5, 0), 70);
  // The pairs lie just outside the table on each side: difficulty below 1, difficulty above 5, an
  // index past the last one of difficulty 2, and a negative index. Each must throw instead of
  // returning some other level's limit.
  for (const auto& [difficulty, index] : {std::pair{0, 0}, std::pair{6, 0}, std::pair{2, 2}, std::pair{4, -1}})
    EXPECT_THROW(limits.Limit(difficulty, index), platform::Fault) << difficulty << "/" << index;
}

TEST_F(Vexa_SceneManagerTest, ABrokenTreeEndsOnlyItsOwnStep) {
  // Difficulty 7 has no child in any tree: nothing is switched on, but the
  // manager is still there for the car and the HUD, and no level is lost.
  returning_player(7);
  auto& m = load_map();
  // The unusable difficulty is kept as it is; only the level index falls back to 0.
  EXPECT_EQ(m.Current_Level, 7);
  EXPECT_EQ(m.selected_level_index, 0);
  EXPECT_EQ(m.activePlayerCanvas.get(), &hud());
  EXPECT_EQ(m.TimeManager.get(), m.get_component<Time_Manager>());
  // The first frame and the ones after it must also cope with a drive that has no parking place.
  EXPECT_NO_THROW(step(3));
}

TEST_F(Vexa_SceneManagerTest, InstanceIsTheScenesManagerOrANewOne) {
  auto& m = load_map();
  EXPECT_EQ(&Vexa_SceneManager::Instance(engine.scene()), &m);
  engine.new_scene("Empty");
  // The lower-case instance() only looks and may come back empty, while Instance() creates a
  // missing manager. This check therefore has to come before the next call, which fills the scene.
  EXPECT_FALSE(Vexa_SceneManager::instance(engine));
  Vexa_SceneManager& made = Vexa_SceneManager::Instance(engine.scene());
  EXPECT_EQ(made.object().name(), "_VexaSceneManager");
  EXPECT_EQ(&Vexa_SceneManager::Instance(engine.scene()), &made);
}

TEST_F(Vexa_SceneManagerTest, TheFirstFrameMarksADriveStartedAndLimitsThePlayerCamerasReach) {
  // Three cameras tell apart what the manager goes by: "Second" shares a parent with
  // "Player_Camera" and "Camera" sits under another root, yet only "Player_Camera" is cut to 200.
  extra = [](platform::Scene& s) {
    SceneObject& other = s.create_object("Rig");
    other.add_child("Camera").add_component<platform::Camera>();
    SceneObject& pivot = s.create_object("Pivot");
    pivot.add_child("Player_Camera").add_component<platform::Camera>();
    pivot.add_child("Second").add_component<platform::Camera>();
  };
  load_map();
  // Loading alone does not mark the drive; the key appears with the first step.
  EXPECT_FALSE(store.has("tutorialfinished"));
  step();
  EXPECT_EQ(store.get_int("tutorialfinished"), 1);
  auto& scene = engine.scene();
  EXPECT_FLOAT_EQ(scene.find("Player_Camera")->get_component<platform::Camera>()->far_clip, 200.0f);
  EXPECT_FLOAT_EQ(scene.find("Second")->get_component<platform::Camera>()->far_clip, 1000.0f);
  EXPECT_FLOAT_EQ(scene.find("Camera")->get_component<platform::Camera>()->far_clip, 1000.0f);
}

TEST_F(Vexa_SceneManagerTest, TheTutorialsWinRecordsNothingAndOpensTheWinScene) {
  Save_Manager::Set_Save_System(engine);
  // Taken after Set_Save_System(), so that whatever it stores is not mistaken for a change made by
  // the win.
  const auto before = store.print_lines();
  auto& m = load_map();
  step(5);
  m.Park();
  EXPECT_EQ(engine.pending_load(), "Win_Scene");
  EXPECT_TRUE(m.is_Checked_Park);
  auto after = store.print_lines();
  // The first frame marks the drive started; nothing else changes.
  std::erase_if(after, [](const std::string& l) { return l.rfind("tutorialfinished", 0) == 0; });
  EXPECT_EQ(after, before);
}

struct Win_Case {
  const char* name;
  int difficulty;
  bool in_time;
  std::array<int, 5> cards_before;
  std::array<int, 5> cards_after;
  // Added to the 2 in-time wins stored beforehand: 1 gives 3, 0 leaves 2.
  int in_time_added;
  int selected_after;  // "Selected_Level_Difficulty"
};
// How gtest shows the parameters (in listings and in failures).
void PrintTo(const Win_Case& c, std::ostream* os) { *os << c.name; }

class Vexa_SceneManagerWinTest : public Vexa_SceneManagerTest, public ::testing::WithParamInterface<Win_Case> {};

TEST_P(Vexa_SceneManagerWinTest, ParkRecordsTheStatisticsAndPromotesOnlyInTime) {
  const Win_Case& c = GetParam();
  returning_player(c.difficulty);
  for (int d = 1; d <= 5; ++d) store.set_int(Save_Keys::Card_Count(d), c.cards_before[static_cast<std::size_t>(d - 1)]);
  store.set_int("Succedded_Park", 4);
  store.set_int("Succedded_Park_in_Time", 2);
  store.set_float("Travel_Distance", 100.0f);
  store.set_float("Elapsed_Time", 10.0f);
  store.set_int("Selected_Level_Difficulty", c.difficulty);
  auto& m = load_map();
  step(30);  // half a second of game time
  m.in_Bonus_Time = c.in_time;
  m.Traveled_Distance = 345.8f;
  store.set_int("Selected_Level_Difficulty", 1);  // the card scene's choice is overwritten only in time
  m.Park();

  EXPECT_EQ(engine.pending_load(), "Win_Scene");
  EXPECT_EQ(store.get_int("Succedded_Park"), 5);
  EXPECT_EQ(store.get_int("Succedded_Park_in_Time"), 2 + c.in_time_added);
  EXPECT_FLOAT_EQ(store.get_float("Travel_Distance"), 445.0f);
  EXPECT_NEAR(store.get_float("Elapsed_Time"), 10.5f, 1e-3f);
  EXPECT_EQ(cards(), c.cards_after);
  EXPECT_EQ(store.get_int("Selected_Level_Difficulty"), c.selected_after);
  const auto win = trace("win");
  ASSERT_EQ(win.size(), 1u);
  EXPECT_EQ(win[0]["in_time"], c.in_time);
  // What a fresh start of the game would read.
  platform::PreferenceStore reopened(folder.path() / "save", platform::StoreAccess::read_only);
  EXPECT_EQ(reopened.get_int("Succedded_Park"), 5);
}

// A win in time at level 2 moves one card up, from {3, 2, 0} to {3, 1, 1}. Level 5 has nothing
// above it, so its five cards stay. A late win still counts as a parking success, but moves no
// card and leaves the selected difficulty at the 1 stored just before Park().
INSTANTIATE_TEST_SUITE_P(
    Cases, Vexa_SceneManagerWinTest,
    ::testing::Values(Win_Case{"InTimeAtLevel2", 2, true, {3, 2, 0, 0, 0}, {3, 1, 1, 0, 0}, 1, 2},
                      Win_Case{"InTimeAtLevel5KeepsTheCards", 5, true, {0, 0, 0, 0, 5}, {0, 0, 0, 0, 5}, 1, 5},
                      Win_Case{"AfterTheCountdownRanOut", 2, false, {3, 2, 0, 0, 0}, {3, 2, 0, 0, 0}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Vexa_SceneManagerTest, TheLatchLetsOnlyTheFirstParkOfAFrameAct) {
  returning_player(2);
  store.set_int(Save_Keys::Card_Count(1), 3);
  store.set_int(Save_Keys::Card_Count(2), 2);
  auto& m = load_map();
  step();
  m.Park();
  // If this call acted too, a second card would move and the counts would end as {3, 0, 2, 0, 0}.
  m.Park();
  EXPECT_EQ(store.get_int("Succedded_Park"), 1);
  EXPECT_EQ(store.get_int("Succedded_Park_in_Time"), 1);
  EXPECT_EQ(cards(), (std::array<int, 5>{3, 1, 1, 0, 0}));
  EXPECT_EQ(trace("win").size(), 1u);
  // A gear change clears the latch: a later call would act again.
  m.is_Checked_Park = false;
  m.Park();
  EXPECT_EQ(store.get_int("Succedded_Park"), 2);
}

struct Loss_Case {
  const char* name;
  int difficulty;
  std::array<int, 5> cards_before;
  std::array<int, 5> cards_after;
};
// gtest finds this overload through the namespace of its argument, so it has to stay in the same
// namespace as Loss_Case.
void PrintTo(const Loss_Case& c, std::ostream* os) { *os << c.name; }

class Vexa_SceneManagerLossTest : public Vexa_SceneManagerTest, public ::testing::WithParamInterface<Loss_Case> {};

TEST_P(Vexa_SceneManagerLossTest, LevelLossDemotesShowsThePanelAndStopsTime) {
  const Loss_Case& c = GetParam();
  returning_player(c.difficulty);
  for (int d = 1; d <= 5; ++d) store.set_int(Save_Keys::Card_Count(d), c.cards_before[static_cast<std::size_t>(d - 1)]);
  auto& m = load_map();
  step();
  m.Level_Loss();
  EXPECT_EQ(cards(), c.cards_after);
  EXPECT_TRUE(root("LooseCanvas").active_self());
  EXPECT_FLOAT_EQ(engine.time_scale(), 0.0f);
  EXPECT_FALSE(engine.pending_load());
  EXPECT_EQ(trace("loss").size(), 1u);
}

// A loss at level 3 moves one card down, from {2, 1, 2} to {2, 2, 1}. Level 1 has nothing below
// it, so its five cards stay.
INSTANTIATE_TEST_SUITE_P(Cases, Vexa_SceneManagerLossTest,
                         ::testing::Values(Loss_Case{"AtLevel1KeepsTheCards", 1, {5, 0, 0, 0, 0}, {5, 0, 0, 0, 0}},
                                           Loss_Case{"AtLevel3", 3, {2, 1, 2, 0, 0}, {2, 2, 1, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Vexa_SceneManagerTest, AWinAfterALossStillLoadsTheWinSceneWithoutPromotion) {
  returning_player(2);
  store.set_int(Save_Keys::Card_Count(1), 3);
  store.set_int(Save_Keys::Card_Count(2), 2);
  auto& m = load_map();
  step();
  m.in_Bonus_Time = false;  // as the countdown leaves it
  m.Level_Loss();
  // Level_Loss() does not set the latch, so this call still acts. The cards show the demotion
  // alone, {3, 2} to {4, 1}: the win is counted, but with the bonus time gone it moves no card
  // back up.
  m.Park();
  EXPECT_EQ(engine.pending_load(), "Win_Scene");
  EXPECT_EQ(store.get_int("Succedded_Park"), 1);
  EXPECT_EQ(store.get_int("Succedded_Park_in_Time"), 0);
  EXPECT_EQ(cards(), (std::array<int, 5>{4, 1, 0, 0, 0}));
}

TEST_F(Vexa_SceneManagerTest, ACountdownRunningOutInTheFrameOfAWinDoesNotUndoTheWin) {
  returning_player(2);
  store.set_int(Save_Keys::Card_Count(1), 3);
  store.set_int(Save_Keys::Card_Count(2), 2);
  auto& m = load_map();
  step();
  m.Park();  // at a physics step, just in time
  m.in_Bonus_Time = false;
  m.Level_Loss();  // the countdown's step later in the same frame
  // Only the promotion of the win shows, {3, 2, 0} to {3, 1, 1}. Once Park() has acted,
  // Level_Loss() must return without any of its effects: no demotion, no stored sound-off, no
  // panel, no stopped time and no trace entry. A time scale left at 0 would otherwise be carried
  // along with a win already on its way to the next scene.
  EXPECT_EQ(cards(), (std::array<int, 5>{3, 1, 1, 0, 0}));
  EXPECT_EQ(store.get_int("is_Volume_On"), 1);
  EXPECT_FALSE(root("LooseCanvas").active_self());
  EXPECT_FLOAT_EQ(engine.time_scale(), 1.0f);
  EXPECT_TRUE(trace("loss").empty());
}

TEST_F(Vexa_SceneManagerTest, LoadCardSceneOpensTheCardScene) {
  auto& m = load_map();
  m.Load_Card_Scene();
  EXPECT_EQ(engine.pending_load(), "Card_Scene_1");
}

}  // namespace
}  // namespace session_test
