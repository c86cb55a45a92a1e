#pragma once
// The mission record ("Vexa Assets/Mission Save", written by
// tools/make_missions.py): one list of missions per kind, each in the order
// the player meets them, with growing targets. CarMissions belongs to no
// row of the missions panel and is never shown.
#include <vector>

#include "missions/Mission_Base_Class.h"
#include "platform/core/Fields.h"
#include "platform/core/Registry.h"

class Mission_SO_Base_Class : public platform::Record {
 public:
  static constexpr const char* Path = "Vexa Assets/Mission Save";

  std::vector<Mission_Base_Class> TimeMissions;
  std::vector<Mission_Base_Class> LevelMissions;
  std::vector<Mission_Base_Class> UnStoppedPlayMissions;
  std::vector<Mission_Base_Class> CarMissions;
  std::vector<Mission_Base_Class> KilometerMissions;
  std::vector<Mission_Base_Class> ParkingMissions;

  static void fields(platform::FieldList<Mission_SO_Base_Class>& f) {
    f.add("TimeMissions", &Mission_SO_Base_Class::TimeMissions);
    f.add("LevelMissions", &Mission_SO_Base_Class::LevelMissions);
    f.add("UnStoppedPlayMissions", &Mission_SO_Base_Class::UnStoppedPlayMissions);
    f.add("CarMissions", &Mission_SO_Base_Class::CarMissions);
    f.add("KilometerMissions", &Mission_SO_Base_Class::KilometerMissions);
    f.add("ParkingMissions", &Mission_SO_Base_Class::ParkingMissions);
  }
};
