#include "cards/Menu_Autopilot.h"

#include <memory>

#include "cards/Level_Manager.h"
#include "cards/Win_Canvas.h"
#include "cards/Win_Card.h"
#include "garage/Car_Prices_SO_Base_Class.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Fault.h"
#include "platform/resources/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "session/Vexa_SceneManager.h"

using platform::SceneObject;

namespace {

platform::Button* Own_Button(SceneObject* obj) { return obj ? obj->get_component<platform::Button>() : nullptr; }

bool Animating(const platform::Ref<platform::Animator>& a) { return a && a->enabled(); }

}  // namespace

void Menu_Autopilot::Play_Menus(platform::Engine& engine) {
  if (!engine.launch_options().autopilot) return;
  // Both callbacks hold the shared pointer, which keeps the hand alive after this function
  // returns.
  auto hand = std::make_shared<Menu_Autopilot>(engine);
  engine.on_scene_activated([hand](platform::Scene& scene) { hand->Scene_Activated(scene); });
  engine.on_frame_start([hand] { hand->Step(); });
  // A scene that is already active may not be announced again, so it is taken up here.
  if (platform::Scene* scene = engine.scene_or_null()) hand->Scene_Activated(*scene);
}

void Menu_Autopilot::Scene_Activated(platform::Scene& scene) {
  // A finger still down goes up with the old scene.
  if (down_) engine_.input().touch_up(Finger, at_);
  down_ = false;
  chosen_card_ = -1;
  shopping_ = -1;
  ready_for_ = since_tap_ = 0.0;
  cards_.reset();
  win_.reset();
  loss_.reset();
  for (auto* manager : scene.find_components<Level_Manager>(true))
    if (!manager->for_SceneManager) cards_.reset(manager);
  win_.reset(scene.find_component<Win_Canvas>(true));
  level_ = {-1, -1};
  if (auto* session = scene.find_component<Vexa_SceneManager>(true)) {
    loss_ = session->LooseCanvas;
    level_ = {session->Current_Level, session->selected_level_index};
  }
}

void Menu_Autopilot::Step() {
  // A tap lifts one frame after it went down.
  if (down_) {
    engine_.input().touch_up(Finger, at_);
    down_ = false;
    return;
  }
  const double dt = engine_.time().real_dt;
  since_tap_ += dt;
  if (cards_) {
    Cards();
  } else if (win_) {
    Packet();
  } else if (SceneObject* loss = loss_.get()) {
    // TRY AGAIN once; a level lost again goes back to the garage and the
    // cards, so a long run keeps meeting other levels.
    const bool again = retried_ != level_;
    SceneObject* button = loss->find_descendant(again ? "Try_Again_Button" : "Garage_Button");
    if (Waiting_For(loss->active_in_hierarchy() && button, 3 * Look_Seconds)) {
      retried_ = again ? level_ : std::pair{-1, -1};
      Tap(*button);
    }
  }
}

// Adds up unbroken readiness: a single frame that is not ready sets the count back to 0. With a
// wait of 0.4 and frames of 0.1 seconds, it turns true at about the fourth ready frame in a row.
bool Menu_Autopilot::Waiting_For(bool ready, double seconds) {
  ready_for_ = ready ? ready_for_ + engine_.time().real_dt : 0.0;
  return ready && ready_for_ >= seconds;
}

// With the money for a car it has not got, it goes shopping first, as a
// player would; otherwise a card of the five, picked once by chance, tapped
// when it can be.
void Menu_Autopilot::Cards() {
  Level_Manager& manager = *cards_;
  if (manager.is_Level_Selected || !manager.Panel) return;
  // Decided once per card scene and then kept, so the hand does not change its goal halfway.
  if (shopping_ < 0) shopping_ = Can_Buy_A_Car() ? 1 : 0;
  if (shopping_ == 1) {
    platform::Button* garage = manager.Garage_Button.get();
    if (Waiting_For(garage && garage->is_interactable(), Look_Seconds)) Tap(garage->object());
    return;
  }
  if (chosen_card_ < 0) chosen_card_ = engine_.random().range(0, Level_Manager::Card_Positions);
  SceneObject* card = manager.Panel->find_child("Card_" + std::to_string(chosen_card_));
  platform::Button* button = nullptr;
  // The button is looked for among the card's direct children. If none has one, the last lookup
  // leaves button null and the wait below stays at zero.
  if (card)
    for (const auto& child : card->children())
      if ((button = Own_Button(child.get()))) break;
  if (Waiting_For(button && button->is_interactable(), Look_Seconds)) Tap(button->object());
}

// The packet, once the stack has taken it over and no card is on its way.
void Menu_Autopilot::Packet() {
  Win_Canvas& canvas = *win_;
  platform::Button* button = canvas.Win_Card_Packet_Button.get();
  const Win_Card* stack = canvas.WinCard.get();
  const bool busy = stack && (Animating(stack->Cash_Animator) || Animating(stack->Diamond_Animator) ||
                              Animating(stack->Level_Animator));
  // Waiting_For stands first so that its timer runs on each frame, even while the pause since the
  // last tap is not over. Tap clears both timers, so the longer limit of 0.6 seconds sets the pace
  // between presses.
  if (Waiting_For(button && button->is_interactable() && stack && !busy, Look_Seconds) && since_tap_ >= Packet_Seconds)
    Tap(button->object());
}

// True when some car not yet owned costs less than the balance in its own currency. The comparison
// is strict: with 500 dollars, a car at 499 counts and one at 500 does not. If the price record
// can't be read, the answer stays false and the hand goes on to pick a card.
bool Menu_Autopilot::Can_Buy_A_Car() {
  bool can = false;
  platform::guarded("Menu_Autopilot: car prices", [&] {
    const auto prices = engine_.resources().record<Car_Prices_SO_Base_Class>(Car_Prices_SO_Base_Class::Path);
    const auto& store = engine_.store();
    for (int car = 0; car < static_cast<int>(prices->CashCost.size()) && !can; ++car) {
      if (store.get_int(Save_Keys::Car_Owned(car)) == 1) continue;
      const auto offer = prices->Offer_For(car);
      can = offer.cost < store.get_int(offer.is_diamond ? Save_Keys::Diamond_Count : Save_Keys::Dollar_Count);
    }
  });
  return can;
}

void Menu_Autopilot::Tap(SceneObject& control) {
  // The point is kept in at_ so that the finger lifts where it went down, even if the control
  // moves in between.
  at_ = platform::UiRect::of(control).screen_center();
  engine_.input().touch_down(Finger, at_);
  down_ = true;
  ready_for_ = since_tap_ = 0.0;
  platform::Trace::emit("autopilot", {{"tap", control.path()}, {"scene", engine_.scene().name()}});
}
