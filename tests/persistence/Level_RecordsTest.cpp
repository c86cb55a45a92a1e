// The levels' records: stars from the share of the limit used, best times
// and stars written only when a drive improves them, the late win that sets
// nothing, and the total the garage shows, over saves holding odd values.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "persistence/Level_Records.h"
#include "persistence/Save_Fixture.h"
#include "persistence/Save_Manager.h"

using persistence_test::Save_Fixture;

TEST(Level_Records, StarsComeFromTheShareOfTheLimitUsed) {
  struct Case {
    float seconds;
    int limit;
    int stars;
  };
  const Case cases[] = {{30.0f, 60, 3}, {42.0f, 60, 3}, {42.1f, 60, 2}, {54.0f, 60, 2},
                        {54.1f, 60, 1}, {59.9f, 60, 1}, {10.0f, 0, 0},  {10.0f, -5, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(Level_Records::Stars_For(c.seconds, c.limit), c.stars) << c.seconds << " s of " << c.limit << " s";
}

using Level_RecordsTest = Save_Fixture;

TEST_F(Level_RecordsTest, ADriveWritesOnlyWhatItImprovesAndTheWinsFlushSavesIt) {
  // First win in time: both records, and it is the best but not a new one.
  Drive_Result r = Level_Records::Record_Win(engine, 3, 4, 50.0f, 60, true);
  EXPECT_EQ(r.stars, 2);
  EXPECT_TRUE(r.best_set);
  EXPECT_FALSE(r.new_best);
  EXPECT_EQ(r.best, std::optional<float>(50.0f));
  EXPECT_TRUE(store.dirty()) << "written for the win's flush, not flushed on their own";
  store.flush();
  EXPECT_FLOAT_EQ(saved_float(Save_Keys::Best_Time(3, 4)), 50.0f);
  EXPECT_EQ(saved_int(Save_Keys::Stars(3, 4)), 2);

  // Slower: nothing changes, and the best stays.
  r = Level_Records::Record_Win(engine, 3, 4, 55.0f, 60, true);
  EXPECT_FALSE(r.best_set);
  EXPECT_EQ(r.best, std::optional<float>(50.0f));
  EXPECT_FALSE(store.dirty());

  // Faster: a new best with more stars.
  r = Level_Records::Record_Win(engine, 3, 4, 40.0f, 60, true);
  EXPECT_TRUE(r.new_best);
  EXPECT_EQ(r.stars, 3);
  EXPECT_FLOAT_EQ(store.get_float(Save_Keys::Best_Time(3, 4)), 40.0f);
  EXPECT_EQ(store.get_int(Save_Keys::Stars(3, 4)), 3);

  // After the countdown ran out: no stars, no record, whatever the time.
  r = Level_Records::Record_Win(engine, 3, 5, 20.0f, 60, false);
  EXPECT_EQ(r.stars, 0);
  EXPECT_FALSE(r.best);
  EXPECT_FALSE(store.has(Save_Keys::Best_Time(3, 5)));
  EXPECT_FALSE(store.has(Save_Keys::Stars(3, 5)));
  ASSERT_NE(Level_Records::Last_Result(engine), nullptr);
  EXPECT_EQ(Level_Records::Last_Result(engine)->level_index, 5) << "the last won drive is the one the win scene shows";
}

TEST_F(Level_RecordsTest, TheResultIsTracedWithTheBestAfterTheDrive) {
  const auto file = open_trace();
  Level_Records::Record_Win(engine, 2, 7, 33.5f, 60, true);
  Level_Records::Record_Win(engine, 2, 7, 35.0f, 60, true);
  platform::Trace::close();
  std::vector<nlohmann::json> results;
  for (const auto& e : test::trace_lines(file))
    if (e.value("event", "") == "result") results.push_back(e);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1]["difficulty"], 2);
  EXPECT_EQ(results[1]["level"], 7);
  EXPECT_FLOAT_EQ(results[1]["seconds"].get<float>(), 35.0f);
  EXPECT_EQ(results[1]["stars"], 3);
  EXPECT_FLOAT_EQ(results[1]["best"].get<float>(), 33.5f) << "the best stays at the faster drive";
}

TEST_F(Level_RecordsTest, RecordsThatAreNotTimesOrStarsReadAsNone) {
  // Hand-edited or damaged values: a best of 0 could never be beaten, a
  // negative one is not a time, stars outside 1..3 or under another name
  // are not the game's.
  store.set_float(Save_Keys::Best_Time(1, 0), 0.0f);
  store.set_float(Save_Keys::Best_Time(1, 1), -3.0f);
  store.set_int(Save_Keys::Best_Time(1, 2), 12);
  EXPECT_FALSE(Level_Records::Best_Time(store, 1, 0));
  EXPECT_FALSE(Level_Records::Best_Time(store, 1, 1));
  EXPECT_FALSE(Level_Records::Best_Time(store, 1, 2)) << "an int is not the float a best time is";
  EXPECT_TRUE(Level_Records::Record_Win(engine, 1, 0, 30.0f, 60, true).best_set);

  store.set_int(Save_Keys::Stars(1, 3), 3);
  store.set_int(Save_Keys::Stars(4, 9), 2);
  store.set_int(Save_Keys::Stars(2, 2), 7);
  store.set_int(Save_Keys::Stars(2, 3), -1);
  store.set_int("Stars_x_1", 3);
  store.set_int("Stars_1_2_3", 3);
  store.set_int("Stars_", 3);
  store.set_string(Save_Keys::Stars(5, 5), "3");
  // 3 + 2, and the 3 the win above scored on 1-0.
  EXPECT_EQ(Level_Records::Total_Stars(store), 8);
  EXPECT_EQ(Level_Records::Stars(store, 2, 2), 0);
}
