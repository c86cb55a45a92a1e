#pragma once
// The drivable cars: template resource paths in car-index order
// ("Vehicles/Vehicle_List").
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Registry.h"

namespace platform {

class Engine;

class VehicleList : public Record {
 public:
  static constexpr const char* resource_path = "Vehicles/Vehicle_List";

  std::vector<std::string> vehicles;

  static void fields(FieldList<VehicleList>& f) { f.add("vehicles", &VehicleList::vehicles); }

  // The engine's list (Fault when the record is missing).
  static VehicleList& of(Engine& engine);
  // Template path of a car index; Fault when outside the list.
  const std::string& template_path(int car_index) const;
  int count() const { return static_cast<int>(vehicles.size()); }
};

}  // namespace platform
