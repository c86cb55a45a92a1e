// The save's key schema, its seeding, and every counter operation: values,
// saturation at the integer limits, and each write being on disk at return.
#include "persistence/Save_Manager.h"

#include <climits>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "Save_Fixture.h"
#include "persistence/start.h"

namespace {

using persistence_test::Save_Fixture;
using persistence_test::trace_events;
using platform::PreferenceType;

// Runs the save operations on a store in a temporary folder and compares the result in memory, on
// disk and in the trace. The schema rows of this type state what a first run must hold, and
// several tests use them for the seeding, for counting writes and for the state after a reset.
// Disk values are read through a second store opened on the same folder, so a missing flush shows.
// The value is a double because it holds every int and every float exactly.
struct Expected_Key {
  const char* key;
  PreferenceType type;
  double value;
};

// Written out again here, not taken from Save_Manager, so a slip in the
// class's table shows up as a difference.
const std::vector<Expected_Key> first_run_schema = {
    {"Car_1", PreferenceType::int_value, 1},
    {"Car_2", PreferenceType::int_value, 0},
    {"Car_3", PreferenceType::int_value, 0},
    {"Car_4", PreferenceType::int_value, 0},
    {"Car_5", PreferenceType::int_value, 0},
    {"Car_6", PreferenceType::int_value, 0},
    {"Car_7", PreferenceType::int_value, 0},
    {"Car_8", PreferenceType::int_value, 0},
    {"Controller_Left", PreferenceType::int_value, 0},
    {"Diamond_Count", PreferenceType::int_value, 0},
    {"Dollar_Count", PreferenceType::int_value, 100},
    {"Elapsed_Time", PreferenceType::float_value, 0.0},
    {"Is_Blocks_Exist", PreferenceType::int_value, 1},
    {"Is_Traffic_Exist", PreferenceType::int_value, 1},
    {"Kilometer_Mission_Index", PreferenceType::int_value, 0},
    {"Level_1_Card_Count", PreferenceType::int_value, 5},
    {"Level_2_Card_Count", PreferenceType::int_value, 0},
    {"Level_3_Card_Count", PreferenceType::int_value, 0},
    {"Level_4_Card_Count", PreferenceType::int_value, 0},
    {"Level_5_Card_Count", PreferenceType::int_value, 0},
    {"Level_Index", PreferenceType::int_value, 0},
    {"Level_Mission_Index", PreferenceType::int_value, 0},
    {"Parking_Mission_Index", PreferenceType::int_value, 0},
    {"Selected_Car_Index", PreferenceType::int_value, 0},
    {"Selected_Level_Difficulty", PreferenceType::int_value, 1},
    {"Succedded_Park", PreferenceType::int_value, 0},
    {"Succedded_Park_in_Time", PreferenceType::int_value, 0},
    {"Time_Mission_Index", PreferenceType::int_value, 0},
    {"Travel_Distance", PreferenceType::float_value, 0.0},
    {"Unstopped_Play_Index", PreferenceType::int_value, 0},
    {"Unstopped_Play_count", PreferenceType::int_value, 0},
    {"controller_wheel", PreferenceType::int_value, 1},
    {"is_Music_On", PreferenceType::int_value, 1},
    {"is_Volume_On", PreferenceType::int_value, 1},
};

// Demands the whole content, not a part of it: the key lists must be equal, so one extra key fails
// just like a missing one. The expected keys are sorted because the store lists its keys in sorted
// order.
void expect_holds(const platform::PreferenceStore& s, const std::vector<Expected_Key>& expected) {
  std::vector<std::string> keys;
  for (const auto& e : expected) keys.push_back(e.key);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(s.keys(), keys);
  for (const auto& e : expected) {
    // The type is checked first, as it decides which getter is used below. A failed ASSERT leaves
    // this helper only; the calling test goes on.
    ASSERT_EQ(s.type_of(e.key), e.type) << e.key;
    if (e.type == PreferenceType::int_value) EXPECT_EQ(s.get_int(e.key), static_cast<int>(e.value)) << e.key;
    else EXPECT_EQ(s.get_float(e.key), static_cast<float>(e.value)) << e.key;
  }
}

// Adds the cards of levels 1 to 5. Seeding gives 5 + 0 + 0 + 0 + 0, and since a move takes one
// card from a level and gives it to a neighbour, the sum has to stay 5.
int card_total(const platform::PreferenceStore& s) {
  int total = 0;
  for (int level = 1; level <= 5; ++level) total += s.get_int(Save_Keys::Card_Count(level));
  return total;
}

using Save_Manager_Test = Save_Fixture;

TEST_F(Save_Manager_Test, FirstRunSeedingWritesExactlyTheSchemaAndASecondCallChangesNothing) {
  Save_Manager::Set_Save_System(engine);
  expect_holds(store, first_run_schema);
  EXPECT_FALSE(store.dirty());
  platform::PreferenceStore reopened(folder.path() / "save", platform::StoreAccess::read_only);
  expect_holds(reopened, first_run_schema);

  const auto trace = open_trace();
  Save_Manager::Set_Save_System(engine);
  expect_holds(store, first_run_schema);
  EXPECT_TRUE(trace_events(trace, "store_write").empty());
}

TEST_F(Save_Manager_Test, SeedingFillsOnlyAbsentKeysAndNeverTouchesOthers) {
  store.set_int("Dollar_Count", 7);
  store.set_float("Elapsed_Time", 30.5f);
  store.set_int("tutorialfinished", 1);
  Save_Manager::Set_Save_System(engine);
  EXPECT_EQ(store.get_int("Dollar_Count"), 7);
  EXPECT_EQ(store.get_float("Elapsed_Time"), 30.5f);
  EXPECT_EQ(store.get_int("Level_1_Card_Count"), 5);
  // Two of the three values set above belong to the schema and only tutorialfinished does not, so
  // 34 keys become 35.
  EXPECT_EQ(store.keys().size(), first_run_schema.size() + 1);
  EXPECT_FALSE(store.has("Car_Color_0")) << "paint keys are the showcase's to seed";
}

TEST_F(Save_Manager_Test, SetCarModifiesSeedsOnlyItsSevenPaintKeys) {
  // A paint that was already chosen: seeding must keep the 3 and fill in the other six keys with
  // 0.
  store.set_int("Car_Color_4", 3);
  Save_Manager& saver = engine.new_scene().create_object("Showcase").add_component<Save_Manager>();
  saver.Set_Car_Modifies();
  expect_holds(store, {{"Car_Color_0", PreferenceType::int_value, 0},
                       {"Car_Color_1", PreferenceType::int_value, 0},
                       {"Car_Color_2", PreferenceType::int_value, 0},
                       {"Car_Color_3_Line", PreferenceType::int_value, 0},
                       {"Car_Color_3_Main", PreferenceType::int_value, 0},
                       {"Car_Color_4", PreferenceType::int_value, 3},
                       {"Car_Color_5", PreferenceType::int_value, 0}});
  EXPECT_EQ(saved_int("Car_Color_3_Line"), 0);
}

// Each row stores `before` under key, runs the operation and expects `after`
// both in memory and in a store newly opened on the same folder.
struct Int_Case {
  const char* name;
  // Runs later, inside the loop, on the engine of the fixture it captured.
  std::function<void()> op;
  const char* key;
  int before;
  int after;
};

// Dollars may go below zero: 100 - 150 gives -50. At the limits a sum is held at the nearest int:
// 0 minus INT_MIN would be 2147483648, one more than an int can hold, so INT_MAX is stored. In the
// card rows the level passed is the one that gives the card, while the key is the one that
// receives it: promoting from 2 takes level 3 from 1 to 2, and demoting from 2 takes level 1 from
// 3 to 4.
TEST_F(Save_Manager_Test, CounterOperationsWriteTheirKeyAndAreOnDiskWhenTheyReturn) {
  const std::vector<Int_Case> cases = {
      {"Increase_Dollar", [this] { Save_Manager::Increase_Dollar(engine, 250); }, "Dollar_Count", 100, 350},
      {"Decrease_Dollar below zero", [this] { Save_Manager::Decrease_Dollar(engine, 150); }, "Dollar_Count", 100, -50},
      {"Increase_Diamond", [this] { Save_Manager::Increase_Diamond(engine, 1); }, "Diamond_Count", 0, 1},
      {"Decrease_Diamond", [this] { Save_Manager::Decrease_Diamond(engine, 4); }, "Diamond_Count", 10, 6},
      {"Increase_Succedded_Park_Count", [this] { Save_Manager::Increase_Succedded_Park_Count(engine); }, "Succedded_Park", 4, 5},
      {"Increase_Succedded_Park_Count_in_time", [this] { Save_Manager::Increase_Succedded_Park_Count_in_time(engine); },
       "Succedded_Park_in_Time", 4, 5},
      {"Increase_Unstopped_Play_Count", [this] { Save_Manager::Increase_Unstopped_Play_Count(engine); }, "Unstopped_Play_count",
       4, 5},
      {"Erase_Unstopped_Play_Count", [this] { Save_Manager::Erase_Unstopped_Play_Count(engine); }, "Unstopped_Play_count", 9, 0},
      {"Set_Selected_Level_Difficulty", [this] { Save_Manager::Set_Selected_Level_Difficulty(engine, 4); },
       "Selected_Level_Difficulty", 1, 4},
      {"Increase_Current_Level_Card", [this] { Save_Manager::Increase_Current_Level_Card(engine, 2); }, "Level_3_Card_Count", 1, 2},
      {"Decrease_Current_Level_Card", [this] { Save_Manager::Decrease_Current_Level_Card(engine, 2); }, "Level_1_Card_Count", 3, 4},
      // At the limits of the stored integer the sums hold instead of wrapping.
      {"Increase_Dollar at the top", [this] { Save_Manager::Increase_Dollar(engine, INT_MAX); }, "Dollar_Count", 100, INT_MAX},
      {"Increase_Dollar by a negative amount at the bottom", [this] { Save_Manager::Increase_Dollar(engine, INT_MIN); },
       "Dollar_Count", -1, INT_MIN},
      {"Decrease_Dollar at the bottom", [this] { Save_Manager::Decrease_Dollar(engine, INT_MAX); }, "Dollar_Count", -100, INT_MIN},
      {"Decrease_Dollar by the lowest int", [this] { Save_Manager::Decrease_Dollar(engine, INT_MIN); }, "Dollar_Count", 0,
       INT_MAX},
      {"Increase_Diamond at the top", [this] { Save_Manager::Increase_Diamond(engine, 2); }, "Diamond_Count", INT_MAX - 1, INT_MAX},
      {"Decrease_Diamond at the bottom", [this] { Save_Manager::Decrease_Diamond(engine, 1); }, "Diamond_Count", INT_MIN, INT_MIN},
      {"Increase_Succedded_Park_Count at the top", [this] { Save_Manager::Increase_Succedded_Park_Count(engine); },
       "Succedded_Park", INT_MAX, INT_MAX},
      {"Increase_Unstopped_Play_Count at the top", [this] { Save_Manager::Increase_Unstopped_Play_Count(engine); },
       "Unstopped_Play_count", INT_MAX, INT_MAX},
      {"Increase_Current_Level_Card into a full count", [this] { Save_Manager::Increase_Current_Level_Card(engine, 1); },
       "Level_2_Card_Count", INT_MAX, INT_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The card moves take a card from a level that holds some.
    store.set_int("Level_1_Card_Count", 5);
    store.set_int("Level_2_Card_Count", 5);
    // Comes after the two fives, so that a row whose key is one of these levels keeps its own
    // starting value.
    store.set_int(c.key, c.before);
    // Puts the starting value on disk and leaves the store clean, so the checks after the
    // operation depend on what the operation itself writes and flushes.
    store.flush();
    c.op();
    EXPECT_EQ(store.get_int(c.key), c.after);
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(saved_int(c.key), c.after);
  }
}

// Expects 37 writes: 34 from seeding, one for the dollars and two for the card move. The three
// flushes belong to the same three operations, one each.
TEST_F(Save_Manager_Test, ATracedWriteCarriesKeyOldAndNewValue) {
  const auto trace = open_trace();
  Save_Manager::Set_Save_System(engine);
  Save_Manager::Increase_Dollar(engine, 5);
  Save_Manager::Decrease_Current_Level_Card(engine, 1);  // no move, so no write
  Save_Manager::Increase_Current_Level_Card(engine, 1);

  const auto writes = trace_events(trace, "store_write");
  ASSERT_EQ(writes.size(), first_run_schema.size() + 3);
  // The trace keeps the order of writing, and seeding writes the dollars first, which is not the
  // sorted order of the schema above.
  EXPECT_EQ(writes[0]["key"], "Dollar_Count");
  // The key was absent before, and the trace shows that as null and not as 0.
  EXPECT_TRUE(writes[0]["old"].is_null());
  EXPECT_EQ(writes[0]["new"], 100);
  // Seeding fills the entries up to size() - 1, so this is the first write after it.
  const auto& dollar = writes[first_run_schema.size()];
  EXPECT_EQ(dollar["key"], "Dollar_Count");
  EXPECT_EQ(dollar["old"], 100);
  EXPECT_EQ(dollar["new"], 105);
  // The level that gives the card is written first, 5 to 4, and then the one that receives it, 0
  // to 1.
  EXPECT_EQ(writes[first_run_schema.size() + 1]["key"], "Level_1_Card_Count");
  EXPECT_EQ(writes[first_run_schema.size() + 1]["new"], 4);
  EXPECT_EQ(writes[first_run_schema.size() + 2]["key"], "Level_2_Card_Count");
  EXPECT_EQ(writes[first_run_schema.size() + 2]["new"], 1);
  // Both card moves are saved by one flush at the end of the operation.
  EXPECT_EQ(trace_events(trace, "flush").size(), 3u);
}

// Only the whole part of the distance counts: 12.9 adds 12 and 0.99 adds nothing. The negative
// rows tell truncating from rounding down: -2.7 becomes -2 and leaves 98, where rounding down
// would leave 97.
TEST_F(Save_Manager_Test, TraveledDistanceAddsTheDistanceTruncatedTowardZero) {
  struct Case {
    float before, distance, after;
  };
  for (const Case c : {Case{100.0f, 12.9f, 112.0f}, Case{100.0f, -0.5f, 100.0f}, Case{100.0f, -2.7f, 98.0f},
                       Case{0.0f, 0.99f, 0.0f}, Case{5.0f, 1000.0f, 1005.0f}}) {
    SCOPED_TRACE(testing::Message() << c.before << " + " << c.distance);
    store.set_float("Travel_Distance", c.before);
    Save_Manager::Get_Traveled_Distance(engine, c.distance);
    EXPECT_EQ(store.get_float("Travel_Distance"), c.after);
    EXPECT_EQ(saved_float("Travel_Distance"), c.after);
  }
}

TEST_F(Save_Manager_Test, ElapsedTimeAddsGameTimeSinceTheSceneLoadedAndPausesDoNotCount) {
  store.set_float("Elapsed_Time", 2.0f);
  // The new scene starts the clock that is added, so the frames below are all the time it holds.
  engine.new_scene("Map");
  for (int i = 0; i < 30; ++i) engine.step(1.0f / 60);  // 0.5 s of play
  engine.set_time_scale(0.0f);
  for (int i = 0; i < 60; ++i) engine.step(1.0f / 60);  // paused
  Save_Manager::Get_Elapsed_Time(engine);
  // The stored 2.0 plus 30 frames of 1/60 s make 2.5; the 60 paused frames add nothing. The
  // tolerance covers the rounding of summed frame times.
  EXPECT_NEAR(store.get_float("Elapsed_Time"), 2.5f, 1e-4f);
  EXPECT_NEAR(saved_float("Elapsed_Time"), 2.5f, 1e-4f);
}

TEST_F(Save_Manager_Test, LevelCardsNeverLeaveTheirFiveAcrossALongRunOfWinsAndLosses) {
  // In memory: thousands of file flushes would only make the test slow.
  platform::Engine memory_engine;
  // Hides the fixture's store of the same name, so every check below reads the store in memory.
  platform::PreferenceStore& store = memory_engine.store();
  Save_Manager::Set_Save_System(memory_engine);
  // The fixed seed makes each run the same, and a failure can be repeated. The numbers are reduced
  // with % below because the standard fixes the generator's output but not that of its
  // distributions.
  std::mt19937 random(20240611);
  bool reached_top = false;
  for (int drive = 0; drive < 2000; ++drive) {
    // A drive is played on a level the player holds a card of.
    std::vector<int> held;
    for (int level = 1; level <= 5; ++level)
      if (store.get_int(Save_Keys::Card_Count(level)) > 0) held.push_back(level);
    // Also protects the next line, where an empty list would mean a division by zero.
    ASSERT_FALSE(held.empty());
    const int level = held[random() % held.size()];
    // Both end counts are taken before the move, since a promotion from level 5 and a demotion
    // from level 1 must leave them as they were.
    const int before_top = store.get_int("Level_5_Card_Count");
    const int before_bottom = store.get_int("Level_1_Card_Count");
    if (random() % 2 == 0) {
      Save_Manager::Increase_Current_Level_Card(memory_engine, level);
      if (level == 5) {
        EXPECT_EQ(store.get_int("Level_5_Card_Count"), before_top) << "level 5 was promoted";
      }
    } else {
      Save_Manager::Decrease_Current_Level_Card(memory_engine, level);
      if (level == 1) {
        EXPECT_EQ(store.get_int("Level_1_Card_Count"), before_bottom) << "level 1 was demoted";
      }
    }
    reached_top = reached_top || store.get_int("Level_5_Card_Count") > 0;
    ASSERT_EQ(card_total(store), 5) << "after drive " << drive;
    // With a sum of 5 and no count below zero, no level can hold more than 5 cards either.
    for (int l = 1; l <= 5; ++l) ASSERT_GE(store.get_int(Save_Keys::Card_Count(l)), 0);
  }
  // Without this, a run that never got so high would pass while leaving the rule for level 5
  // untried.
  EXPECT_TRUE(reached_top) << "the run should reach the top level";
}

// The counts are 2, 0, 0, -2 and 3 for levels 1 to 5, the zero of level 2 coming from the seeding.
// Levels 1 and 5 hold cards, so the first two moves stop because of the end of the range and not
// for want of a card.
TEST_F(Save_Manager_Test, CardMovesAtTheEndsOutsideTheLevelsOrFromAnEmptyLevelChangeNothing) {
  Save_Manager::Set_Save_System(engine);
  store.set_int("Level_1_Card_Count", 2);
  store.set_int("Level_3_Card_Count", 0);
  store.set_int("Level_4_Card_Count", -2);
  store.set_int("Level_5_Card_Count", 3);
  // Everything set up so far is written out before the trace opens, so the trace can stay empty to
  // the end.
  store.flush();
  const auto trace = open_trace();
  struct Move {
    const char* name;
    std::function<void()> move;
    bool warns;  // a move the rules allow for is no fault
  };
  const std::vector<Move> moves = {
      {"promote 5", [this] { Save_Manager::Increase_Current_Level_Card(engine, 5); }, false},
      {"demote 1", [this] { Save_Manager::Decrease_Current_Level_Card(engine, 1); }, false},
      {"promote 0", [this] { Save_Manager::Increase_Current_Level_Card(engine, 0); }, true},
      {"demote 6", [this] { Save_Manager::Decrease_Current_Level_Card(engine, 6); }, true},
      {"promote -1", [this] { Save_Manager::Increase_Current_Level_Card(engine, -1); }, true},
      {"demote INT_MIN", [this] { Save_Manager::Decrease_Current_Level_Card(engine, INT_MIN); }, true},
      // A level with no card: the move would store a negative count.
      {"promote 3 with no level-3 card", [this] { Save_Manager::Increase_Current_Level_Card(engine, 3); }, true},
      {"demote 3 with no level-3 card", [this] { Save_Manager::Decrease_Current_Level_Card(engine, 3); }, true},
      {"promote 4 from a negative count", [this] { Save_Manager::Increase_Current_Level_Card(engine, 4); }, true},
      {"demote 2 with no level-2 card", [this] { Save_Manager::Decrease_Current_Level_Card(engine, 2); }, true},
  };
  for (const auto& [name, move, warns] : moves) {
    SCOPED_TRACE(name);
    // Taken before the move to show that no new key appears, such as a count for level 0 or 6.
    const auto keys = store.keys();
    // The warning goes to the error stream, which is captured anew for each move so that a warning
    // counts for its own row alone.
    testing::internal::CaptureStderr();
    move();
    const std::string log = testing::internal::GetCapturedStderr();
    // Works both ways: a move outside the levels or from an empty one must warn, and one stopped
    // at either end must not.
    EXPECT_EQ(log.find("[warn] level card move ignored") != std::string::npos, warns) << log;
    EXPECT_EQ(store.keys(), keys);
    EXPECT_EQ(store.get_int("Level_1_Card_Count"), 2);
    EXPECT_EQ(store.get_int("Level_2_Card_Count"), 0);
    EXPECT_EQ(store.get_int("Level_3_Card_Count"), 0);
    EXPECT_EQ(store.get_int("Level_4_Card_Count"), -2);
    EXPECT_EQ(store.get_int("Level_5_Card_Count"), 3);
  }
  // Checked once after all ten moves; a single write by any of them would show here.
  EXPECT_TRUE(trace_events(trace, "store_write").empty());
  EXPECT_TRUE(trace_events(trace, "flush").empty()) << "a move that does nothing does not flush";
}

TEST_F(Save_Manager_Test, StoreResetErasesEveryKeyAndTheNextSeedingRestoresTheFirstRun) {
  Save_Manager::Set_Save_System(engine);
  Save_Manager::Increase_Dollar(engine, 900);
  // This key is not part of the schema, so the empty store below shows that the reset erases more
  // than the seeded keys.
  store.set_int("tutorialfinished", 1);
  engine.new_scene("Reset").create_object("Reset").add_component<start>();
  // The component does its erasing when the scene runs, so one frame has to pass before the store
  // is checked.
  engine.step(1.0f / 60);
  EXPECT_TRUE(store.keys().empty());
  Save_Manager::Set_Save_System(engine);
  // The dollars must be back at 100 and not at the 1000 held before the reset.
  expect_holds(store, first_run_schema);
}

}  // namespace
