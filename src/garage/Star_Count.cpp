#include "garage/Star_Count.h"

#include <string>

#include "persistence/Level_Records.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

CURBSIDE_COMPONENT(Star_Count);

void Star_Count::on_first_frame() {
  auto& label = platform::require(get_component<platform::Text>(), "text label of the star count");
  label.set_text(std::to_string(Level_Records::Total_Stars(engine().store())) + " / " + std::to_string(Most_Stars));
}
