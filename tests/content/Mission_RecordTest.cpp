// The mission record the garage's missions panel reads: every list a
// lifetime long, with targets that grow and texts that fit their row, and a
// first mission of each row that a new player reaches in the first drives.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "missions/Mission_SO_Base_Class.h"
#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"

namespace {

TEST(Mission_Record, EveryListGrowsFromAnEarlyFirstMission) {
  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content"}};
  const auto record = engine.resources().record<Mission_SO_Base_Class>(Mission_SO_Base_Class::Path);
  struct List {
    const char* name;
    const std::vector<Mission_Base_Class>& missions;
    int first_at_most;  // in the row's unit: minutes, levels, kilometres, parkings
    int last_at_least;  // what a lifetime of play reaches
  };
  const List lists[] = {
      {"TimeMissions", record->TimeMissions, 5, 500 * 60},
      {"LevelMissions", record->LevelMissions, 10, 10000},
      {"UnStoppedPlayMissions", record->UnStoppedPlayMissions, 10, 100},
      {"CarMissions", record->CarMissions, 8, 8},
      {"KilometerMissions", record->KilometerMissions, 3, 10000},
      {"ParkingMissions", record->ParkingMissions, 10, 10000},
  };
  for (const List& list : lists) {
    SCOPED_TRACE(list.name);
    ASSERT_FALSE(list.missions.empty());
    EXPECT_LE(list.missions.front().progress, list.first_at_most);
    EXPECT_GE(list.missions.back().progress, list.last_at_least);
    int last_target = 0;
    for (const Mission_Base_Class& m : list.missions) {
      SCOPED_TRACE(m.Info);
      EXPECT_GT(m.progress, last_target) << "targets grow, so none is met by the one before";
      last_target = m.progress;
      EXPECT_GE(m.diamond_prize, 0);
      EXPECT_GE(m.gold_prize, 0);
      EXPECT_GT(m.diamond_prize + m.gold_prize, 0);
      EXPECT_FALSE(m.Info.empty());
      EXPECT_LE(m.Info.size(), 28u) << "the row's text has room for 28 characters";
    }
  }
}

}  // namespace
