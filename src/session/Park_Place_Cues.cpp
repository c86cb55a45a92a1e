#include "session/Park_Place_Cues.h"

#include <algorithm>
#include <limits>

#include "controls/Vexa_CarControllerV3.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/NamedColors.h"
#include "session/Vexa_Park_Place.h"

CURBSIDE_COMPONENT(Park_Place_Cues);

void Park_Place_Cues::fields(platform::FieldList<Park_Place_Cues>& f) {
  f.add("Solid_Outline", &Park_Place_Cues::Solid_Outline);
  f.add("P_Badge", &Park_Place_Cues::P_Badge);
  f.add("Corner_Marks", &Park_Place_Cues::Corner_Marks);
}

void Park_Place_Cues::on_create() {
  place_.reset(&platform::require(get_component<Vexa_Park_Place>(), "Vexa_Park_Place beside the cues of " +
                                                                      object().path()));
}

void Park_Place_Cues::on_frame() {
  const Vexa_Park_Place* place = place_.get();
  if (!place || !place->_material) return;
  const bool inside = place->Is_Green();
  std::array<bool, 4> filled{};
  if (inside) {
    filled.fill(true);
  } else if (const Vexa_CarControllerV3* car = place->Active_PLayer_Vehicle.get()) {
    // Each corner of the car that is inside fills the mark nearest to it.
    for (const auto* check : {&car->FL_Park_Check, &car->FR_Park_Check, &car->RL_Park_Check, &car->RR_Park_Check}) {
      const platform::SceneObject* point = check->get();
      if (!point) continue;
      const platform::Vec3 at = point->transform().position();
      if (!place->Is_Inside(at)) continue;
      int nearest = -1;
      float best = std::numeric_limits<float>::max();
      for (int i = 0; i < static_cast<int>(std::min<std::size_t>(4, Corner_Marks.size())); ++i) {
        const platform::SceneObject* mark = Corner_Marks[static_cast<std::size_t>(i)].get();
        if (!mark) continue;
        const platform::Vec3 d = mark->transform().position() - at;
        const float d2 = d.x * d.x + d.z * d.z;
        if (d2 < best) best = d2, nearest = i;
      }
      if (nearest >= 0) filled[static_cast<std::size_t>(nearest)] = true;
    }
  }
  const platform::Color color = place->Place_Color();
  if (shown_ && inside == inside_ && filled == filled_ && platform::colors::same(color, color_)) return;
  Show(inside, filled, color);
}

void Park_Place_Cues::Show(bool inside, const std::array<bool, 4>& filled, const platform::Color& color) {
  shown_ = true;
  inside_ = inside;
  filled_ = filled;
  color_ = color;
  if (platform::SceneObject* solid = Solid_Outline.get()) {
    solid->set_active(inside);
    Paint(*solid, color);
  }
  if (platform::SceneObject* badge = P_Badge.get()) {
    badge->set_active(inside);
    Paint(*badge, color);
  }
  for (std::size_t i = 0; i < std::min<std::size_t>(4, Corner_Marks.size()); ++i) {
    platform::SceneObject* mark = Corner_Marks[i].get();
    if (!mark) continue;
    Paint(*mark, color);
    if (platform::SceneObject* fill = mark->find_child("Fill")) {
      fill->set_active(filled[i]);
      Paint(*fill, color);
    }
  }
}

// The first material of the object's mesh takes the place colour; a
// badge's lettering is its second.
void Park_Place_Cues::Paint(platform::SceneObject& obj, const platform::Color& color) {
  if (auto* drawer = obj.get_component<platform::MeshDrawer>(); drawer && drawer->material_count() > 0)
    if (auto m = drawer->material(0)) m->set_color(color);
}
