#include "garage/Garage_Autopilot.h"

#include <algorithm>
#include <vector>

#include "garage/Car_Prices_SO_Base_Class.h"
#include "garage/Garage_Canvas.h"
#include "missions/Mission_Manager.h"
#include "missions/Reward_Panel_Base_Class.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"

CURBSIDE_COMPONENT(Garage_Autopilot);

namespace {

constexpr int Finger_Id = 77;

std::string swatch_name(int k) { return "Paint_" + std::to_string(k); }

}  // namespace

void Garage_Autopilot::on_first_frame() {
  if (!engine().launch_options().autopilot) return;
  showcase_.reset(scene().find_component<Garage_Canvas>(true));
  wait_ = Start_Delay;
}

void Garage_Autopilot::on_physics_step() {
  if (!engine().launch_options().autopilot) return;
  // Once a frame, at its first physics step.
  const auto& time = engine().time();
  // A frame can hold several physics steps; without this check the finger could go down and up
  // within one frame, and the wait would be shortened more than once.
  if (time.frame == last_frame_) return;
  last_frame_ = time.frame;
  // A tap is the finger down in one frame and up in the next.
  if (finger_down_) {
    engine().input().touch_up(Finger_Id, finger_at_);
    finger_down_ = false;
    return;
  }
  if (goal_ == Goal::done) return;
  wait_ -= time.dt;
  if (wait_ > 0.0f) return;
  Next();
}

void Garage_Autopilot::Next() {
  Garage_Canvas& showcase = *showcase_;
  const int cars = static_cast<int>(showcase.All_Avaible_Cars.size());
  switch (goal_) {
    case Goal::open_missions:
      goal_ = Goal::collect;
      if (Full_Row() >= 0 && Tap("Missions_Button")) break;
      goal_ = Goal::step;
      return Next();
    case Goal::collect:
      // A bound on the taps, in case a collect button is covered.
      if (const int row = Full_Row(); row >= 0 && collect_taps_++ < 2 * Mission_Manager::Row_Count &&
                                      Tap(Reward_Panel_Base_Class::Collect_Button_Name + std::to_string(row)))
        break;
      goal_ = Goal::close_missions;
      return Next();
    case Goal::close_missions:
      goal_ = Goal::step;
      if (Tap("Mission_Exit_Button")) break;
      return Next();
    case Goal::step:
      // Chosen once the prizes are in, so they count towards a car.
      if (target_ < 0) {
        target_ = Choose_Car();
        repaint_ = engine().random().range(0, 100) < static_cast<int>(Paint_Chance * 100.0f);
      }
      // A bound on the taps, in case a step control is missing or covered.
      if (showcase.current_car_index != target_ && steps_++ <= 2 * cars &&
          Tap(showcase.current_car_index < target_ ? "Change_Car_Right" : "Change_Car_Left"))
        break;
      goal_ = Goal::buy;
      return Next();
    case Goal::buy:
      goal_ = Goal::paint;
      if (!Owned(showcase.current_car_index) && Tap("Purchase_Button")) break;
      return Next();
    case Goal::paint:
      goal_ = Goal::play;
      if (repaint_ && Visible_Swatches() > 1 && Tap(swatch_name(Other_Colour()))) break;
      return Next();
    case Goal::play:
      goal_ = Goal::done;
      Tap("Play_Button");
      break;
    case Goal::done:
      break;
  }
  wait_ = Tap_Pause;
}

bool Garage_Autopilot::Tap(const std::string& control) {
  platform::SceneObject* obj = scene().find(control);
  if (!obj) return false;
  // The point is kept so that the lift in the next frame happens where the finger went down, even
  // if the control has moved by then.
  finger_at_ = platform::UiRect::of(*obj).screen_center();
  engine().input().touch_down(Finger_Id, finger_at_);
  finger_down_ = true;
  return true;
}

int Garage_Autopilot::Full_Row() const {
  const auto* missions = scene().find_component<Mission_Manager>();
  if (!missions) return -1;
  for (int row = 0; row < Mission_Manager::Row_Count; ++row)
    if (const auto* button = missions->Collect_Button_Of(row); button && button->interactable()) return row;
  return -1;
}

bool Garage_Autopilot::Owned(int car) const { return engine().store().get_int(Save_Keys::Car_Owned(car)) == 1; }

// A colour other than the one the car wears.
int Garage_Autopilot::Other_Colour() {
  const int car = showcase_->current_car_index;
  const int worn = engine().store().get_int(car == Garage_Canvas::Two_Color_Car_Index ? Save_Keys::Car_Color_3_Main
                                                                                     : Save_Keys::Car_Color(car));
  const int n = Visible_Swatches();
  // Moves 1 to n - 1 places round the list, so it cannot land on the worn colour; with n = 5, worn
  // 4 and a draw of 3, the result is 7 % 5 = 2. The double modulo brings a negative or too large
  // stored index into range first.
  return ((worn % n + n) % n + engine().random().range(1, n)) % n;
}

// Counting stops at the first gap: Paint_0, Paint_1 and Paint_3 count as 2.
int Garage_Autopilot::Visible_Swatches() const {
  int n = 0;
  while (scene().find(swatch_name(n))) ++n;
  return n;
}

int Garage_Autopilot::Choose_Car() {
  const int cars = static_cast<int>(showcase_->All_Avaible_Cars.size());
  const auto prices = engine().resources().record<Car_Prices_SO_Base_Class>(Car_Prices_SO_Base_Class::Path);
  const auto& store = engine().store();
  const int dollars = store.get_int(Save_Keys::Dollar_Count);
  const int diamonds = store.get_int(Save_Keys::Diamond_Count);
  int best = -1;
  Car_Prices_SO_Base_Class::Offer best_offer;
  std::vector<int> owned;
  for (int car = 0; car < cars; ++car) {
    if (Owned(car)) {
      owned.push_back(car);
      continue;
    }
    const auto offer = prices->Offer_For(car);
    if (offer.cost >= (offer.is_diamond ? diamonds : dollars)) continue;
    // A 900 dollar car beats a 5 diamond car whichever comes first; within one currency an equal
    // price keeps the lower index.
    const bool cheaper = best < 0 || (offer.is_diamond == best_offer.is_diamond ? offer.cost < best_offer.cost
                                                                                : !offer.is_diamond);
    if (cheaper) {
      best = car;
      best_offer = offer;
    }
  }
  // With nothing to buy and nothing owned, best is still -1 and becomes car 0.
  if (best >= 0 || owned.empty()) return std::max(best, 0);
  return owned[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(owned.size())))];
}
