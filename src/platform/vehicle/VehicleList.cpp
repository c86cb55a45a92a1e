/*
 * Fetches the car list from the engine's resources and checks each index before handing out a
 * template path.
 */
#include "platform/vehicle/VehicleList.h"

#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"

namespace platform {

CURBSIDE_RECORD_AS(platform::VehicleList, "VehicleList");

VehicleList& VehicleList::of(Engine& engine) {
  return *engine.resources().record<VehicleList>(resource_path);
}

const std::string& VehicleList::template_path(int car_index) const {
  // The negative test must come before the cast to size_t; with three cars, 0 to 2 pass and 3
  // throws.
  if (car_index < 0 || car_index >= count())
    throw Fault("car index " + std::to_string(car_index) + " is not in the vehicle list (it has " +
                std::to_string(count()) + ")");
  return vehicles[static_cast<std::size_t>(car_index)];
}

}  // namespace platform
