#include "cards/Win_Canvas.h"

#include <algorithm>
#include <functional>
#include <string>

#include "cards/Level_Prize_SO_Base_Class.h"
#include "cards/Win_Card.h"
#include "persistence/Player_Options.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Trace.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"

CURBSIDE_COMPONENT(Win_Canvas);

using platform::SceneObject;

namespace {

// The last object named "GLASS" among obj and its active descendants, in
// hierarchy order.
SceneObject* Last_Glass(SceneObject& obj) {
  // An inactive object hides its whole subtree, so a GLASS below it is not found either.
  if (!obj.active_in_hierarchy()) return nullptr;
  SceneObject* found = obj.name() == "GLASS" ? &obj : nullptr;
  // Each later match replaces the earlier one, and a match below obj replaces obj itself.
  for (const auto& child : obj.children())
    if (SceneObject* below = Last_Glass(*child)) found = below;
  return found;
}

// Reads one prize and throws a Fault instead of reading outside the list. A list of 10 serves
// indexes 0 to 9; index 10, a negative index or a null list throws.
int Prize_At(const std::vector<int>* list, int index, const char* what, int difficulty) {
  if (!list || index < 0 || index >= static_cast<int>(list->size()))
    throw platform::Fault(std::string("the prize record has no ") + what + " prize for level index " +
                          std::to_string(index) + " of difficulty " + std::to_string(difficulty));
  return (*list)[static_cast<std::size_t>(index)];
}

}  // namespace

void Win_Canvas::fields(platform::FieldList<Win_Canvas>& f) {
  f.add("WinCard", &Win_Canvas::WinCard);
  f.add("CarModel", &Win_Canvas::CarModel);
  f.add("glass", &Win_Canvas::glass);
  f.add("is_Glass_opened", &Win_Canvas::is_Glass_opened);
  f.add("is_Tutorial", &Win_Canvas::is_Tutorial);
  f.add("Current_Level_Cash_Prize", &Win_Canvas::Current_Level_Cash_Prize);
  f.add("Current_Level_Diamond_Prize", &Win_Canvas::Current_Level_Diamond_Prize);
  f.add("Win_Card_Packet_Button", &Win_Canvas::Win_Card_Packet_Button);
  f.op("Win_Card_Packet_Button_Func", &Win_Canvas::Win_Card_Packet_Button_Func);
}

void Win_Canvas::on_create() {
  // The tutorial counts as unplayed as long as its key is absent; the value stored under the key
  // is not looked at.
  is_Tutorial = !engine().store().has(Save_Keys::is_Tutorial_played_new);
  // The glass turns on game time, so a clock left stopped by an earlier scene would hold it still.
  engine().set_time_scale(1.0f);
  Win_Card_Packet_Button.reset(object().get_component_in_children<platform::Button>());
}

void Win_Canvas::on_first_frame() {
  if (SceneObject* model = CarModel.get()) glass.reset(Last_Glass(*model));
  // A prize record without this level's prizes leaves both at 0: the glass
  // still opens and the packet leads on.
  platform::guarded("Win_Canvas.Set_Level_Prize", [&] { Set_Level_Prize(); });
  // This call comes before the listener is added and takes the opening branch, so a player's press
  // finds the glass stage already begun.
  Win_Card_Packet_Button_Func();
  Win_Card_Packet_Button->add_listener([self = platform::Ref<Win_Canvas>(this)] {
    if (auto* canvas = self.get()) canvas->Win_Card_Packet_Button_Func();
  });
}

void Win_Canvas::Set_Level_Prize() {
  // The tutorial has a fixed cash prize and no diamonds, and needs neither the record nor the
  // stored level.
  if (is_Tutorial) {
    Current_Level_Cash_Prize = Tutorial_Cash_Prize;
    Current_Level_Diamond_Prize = 0;
    return;
  }
  const auto record = engine().resources().record<Level_Prize_SO_Base_Class>(Level_Prize_SO_Base_Class::Path);
  const platform::PreferenceStore& store = engine().store();
  const int d = store.get_int(Save_Keys::Selected_Level_Difficulty);
  const int i = store.get_int(Save_Keys::Level_Index);
  if (d < 1 || d > 5) return;  // no such difficulty: no prizes
  Current_Level_Cash_Prize = Prize_At(record->Cash_Prizes(d), i, "cash", d);
  Current_Level_Diamond_Prize = Prize_At(record->Diamond_Prizes(d), i, "diamond", d);
}

void Win_Canvas::Win_Card_Packet_Button_Func() {
  if (!is_Glass_opened) {
    Win_Card_Packet_Button->set_interactable(false);
    start_sequence(Open_Glass());
    // Set as soon as the opening starts, not when it ends, so a second call can't start it again.
    is_Glass_opened = true;
    return;
  }
  Add_Card_Stack();
  Win_Card_Packet_Button->set_interactable(false);
}

platform::Sequence Win_Canvas::Open_Glass() {
  // Without its glass the car stays shut, but the rewards still come.
  platform::guarded("Win_Canvas.Open_Glass", [&] {
    SceneObject& part = *glass;
    SceneObject* hinge = part.parent();
    SceneObject* car = hinge ? hinge->parent() : nullptr;
    const float y = platform::require(car, "grandparent of GLASS").transform().euler_angles().y;
    const float x = part.transform().euler_angles().x;
    // With reduced motion the glass stands open at once.
    const float seconds = Player_Options::Reduced_Motion(engine()) ? 0.0f : Glass_Turn_Seconds;
    start_sequence(Change_Rotation_in_Seconds(glass, {x - Glass_Open_Degrees, y, 0.0f}, seconds));
  });
  co_await platform::wait_seconds(Packet_Ready_Seconds);
  Win_Card_Packet_Button->set_interactable(true);
  Add_Card_Stack();
}

platform::Sequence Win_Canvas::Change_Rotation_in_Seconds(platform::Ref<SceneObject> transform,
                                                          platform::Vec3 desired_rotation, float timeTo) {
  const platform::Vec3 e = transform->transform().euler_angles();
  float t = 0.0f;
  while (t < 1.0f) {
    t = timeTo > 0.0f ? t + engine().time().dt / timeTo : 1.0f;
    transform->transform().set_euler_angles(glm::mix(e, desired_rotation, std::min(t, 1.0f)));
    co_await platform::next_frame();
  }
}

// Each call adds a new component, and WinCard then points to the newest; earlier ones are not
// removed here.
void Win_Canvas::Add_Card_Stack() { WinCard.reset(&object().add_component<Win_Card>()); }
