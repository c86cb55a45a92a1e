/*
 * Redraws the showcase's arrows, counter and swatches by polling, once on the first frame and
 * again after each frame. Refresh reads the car index from the showcase, and Refresh_Swatches
 * reads the paint list from the car's record and the chosen index from the store. Nothing has to
 * notify this component of a step or a new paint. It writes only to the controls, never to the
 * store or the showcase.
 */
#include "garage/Showcase_Controls.h"

#include <algorithm>
#include <string>

#include "garage/Garage_Canvas.h"
#include "garage/Garage_Cars_1_color_SO_Base_Class.h"
#include "garage/Garage_Cars_2_color_SO_Base_Class.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"

CURBSIDE_COMPONENT(Showcase_Controls);

namespace {

// Acts only on a real change, since it is called for the same objects every frame. A null object
// is ignored, which lets a swatch lack an optional child.
void show(platform::SceneObject* obj, bool on) {
  if (obj && obj->active_self() != on) obj->set_active(on);
}

void tint(platform::SceneObject* obj, const platform::Color& color) {
  if (auto* image = obj ? obj->get_component<platform::Image>() : nullptr) image->color = color;
}

void allow(const platform::Ref<platform::Button>& button, bool on) {
  if (auto* b = button.get(); b && b->interactable() != on) b->set_interactable(on);
}

}  // namespace

void Showcase_Controls::on_first_frame() {
  if (!Showcase) Showcase.reset(scene().find_component<Garage_Canvas>(true));
  Refresh();
}

void Showcase_Controls::on_after_frame() { Refresh(); }

void Showcase_Controls::Refresh() {
  const int car = Showcase->current_car_index;
  const int cars = static_cast<int>(Showcase->All_Avaible_Cars.size());
  // With 8 cars, car 0 disables the left arrow and car 7 the right one, because 7 + 1 is not below
  // 8. The counter adds 1 for display, so car 0 reads "1 / 8".
  allow(Left_Arrow, car > 0);
  allow(Right_Arrow, car + 1 < cars);
  if (auto* counter = Counter.get()) counter->set_text(std::to_string(car + 1) + " / " + std::to_string(cars));
  Refresh_Swatches(car);
}

void Showcase_Controls::Refresh_Swatches(int car) {
  const std::string path = Garage_Canvas::Paint_Record_Path(car);
  const auto& store = engine().store();
  std::vector<platform::Color> body, stripe;
  int chosen = 0;
  if (car == Garage_Canvas::Two_Color_Car_Index) {
    const auto record = engine().resources().record<Garage_Cars_2_color_SO_Base_Class>(path);
    // One press sets body and stripe to the same position of their lists.
    const auto count = static_cast<long>(std::min(record->Unlocked_Colors_1.size(), record->Unlocked_Colors_2.size()));
    // Cutting both lists to the shorter length keeps stripe[k] in range wherever body[k] is. With
    // 6 body and 5 stripe colours, 5 swatches show.
    body.assign(record->Unlocked_Colors_1.begin(), record->Unlocked_Colors_1.begin() + count);
    stripe.assign(record->Unlocked_Colors_2.begin(), record->Unlocked_Colors_2.begin() + count);
    // The body index alone places the ring; the stored stripe index is not read here.
    chosen = store.get_int(Save_Keys::Car_Color_3_Main);
  } else {
    // The stripe list stays empty for these cars, and that is what hides the "Stripe" child below.
    body = engine().resources().record<Garage_Cars_1_color_SO_Base_Class>(path)->Colors;
    chosen = store.get_int(Save_Keys::Car_Color(car));
  }
  // An index outside the list shows as the first colour, as the showcase paints it.
  if (chosen < 0 || chosen >= static_cast<int>(body.size())) chosen = 0;
  // Walks the swatches, not the colours, so leftovers from a car with more paints get hidden: with
  // 8 swatches and 5 colours, 5 to 7 disappear. Colours beyond the last swatch have no control.
  for (std::size_t k = 0; k < Swatches.size(); ++k) {
    platform::SceneObject* swatch = Swatches[k].get();
    if (!swatch) continue;
    const bool used = k < body.size();
    show(swatch, used);
    if (!used) continue;
    tint(swatch->find_child("Color"), body[k]);
    platform::SceneObject* stripe_part = swatch->find_child("Stripe");
    show(stripe_part, !stripe.empty());
    if (!stripe.empty()) tint(stripe_part, stripe[k]);
    show(swatch->find_child("Chosen"), static_cast<int>(k) == chosen);
  }
}
