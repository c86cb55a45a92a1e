#include "garage/Garage_UI_Canvas.h"

#include "garage/Car_Platform.h"
#include "garage/Car_Prices_SO_Base_Class.h"
#include "garage/Garage_Canvas.h"
#include "missions/Mission_Manager.h"
#include "persistence/Save_Manager.h"
#include "platform/audio/UiSounds.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text3D.h"

CURBSIDE_COMPONENT(Garage_UI_Canvas);

namespace {

// Returns the first T in the subtree whose object has exactly this name, or null when there is
// none. A renamed object therefore leaves its handle empty instead of stopping the menu's
// creation.
template <class T>
T* named_in(const platform::SceneObject& root, const std::string& name) {
  for (auto* c : root.get_components_in_children<T>())
    if (c->object().name() == name) return c;
  return nullptr;
}

platform::SceneObject* named_object_in(const platform::SceneObject& root, const std::string& name) {
  return root.name() == name ? const_cast<platform::SceneObject*>(&root) : root.find_descendant(name);
}

// Shows or hides a notice, with its text.
void show_notice(const platform::Ref<platform::SceneObject>& notice, bool show, const std::string& text = "") {
  platform::SceneObject* n = notice.get();
  if (!n) return;
  n->set_active(show);
  if (!show) return;
  if (auto* label = n->get_component_in_children<platform::Text>(true)) label->set_text(text);
}

// The message carries the name of the button's object, so a button authored without an image can
// be found in the scene.
platform::Image& image_of(platform::Button& button) {
  return platform::require(button.image(), "image on " + button.object().name());
}

}  // namespace

// These strings are the names by which authored data and scene bindings reach the members, so
// renaming one breaks the scenes that use it. Mission_exit_button, Mission_Panel and
// Settings_Panel are not looked up in on_create and depend on this list for their values. The two
// components added in on_create are not listed.
void Garage_UI_Canvas::fields(platform::FieldList<Garage_UI_Canvas>& f) {
  f.add("GarageCanvas", &Garage_UI_Canvas::GarageCanvas);
  f.add("Cars", &Garage_UI_Canvas::Cars);
  f.add("Play_Button", &Garage_UI_Canvas::Play_Button);
  f.add("Missions_Button", &Garage_UI_Canvas::Missions_Button);
  f.add("Purchase_Button", &Garage_UI_Canvas::Purchase_Button);
  f.add("Horizontal_Wheel_Button", &Garage_UI_Canvas::Horizontal_Wheel_Button);
  f.add("Horizontal_Arrow_Button", &Garage_UI_Canvas::Horizontal_Arrow_Button);
  f.add("Volume_Button", &Garage_UI_Canvas::Volume_Button);
  f.add("Wheel_Check_Toggle", &Garage_UI_Canvas::Wheel_Check_Toggle);
  f.add("Arrow_Check_Toggle", &Garage_UI_Canvas::Arrow_Check_Toggle);
  f.add("Mission_exit_button", &Garage_UI_Canvas::Mission_exit_button);
  f.add("Mission_Panel", &Garage_UI_Canvas::Mission_Panel);
  f.add("Settings_Panel", &Garage_UI_Canvas::Settings_Panel);
  f.add("Dollar_Text", &Garage_UI_Canvas::Dollar_Text);
  f.add("Diamond_Text", &Garage_UI_Canvas::Diamond_Text);
  f.add("Purchase_Cost", &Garage_UI_Canvas::Purchase_Cost);
  f.add("Current_Car_Purchased", &Garage_UI_Canvas::Current_Car_Purchased);
  f.op("Set_Current_Car_Purchase_State", &Garage_UI_Canvas::Set_Current_Car_Purchase_State);
  f.op("Set_Current_Car_UI_State", &Garage_UI_Canvas::Set_Current_Car_UI_State);
  f.op("Play_Button_Func", &Garage_UI_Canvas::Play_Button_Func);
  f.op("Missions_Button_Func", &Garage_UI_Canvas::Missions_Button_Func);
  f.op("Settings_Button_Func", &Garage_UI_Canvas::Settings_Button_Func);
  f.op("Set_Dollar", &Garage_UI_Canvas::Set_Dollar);
  f.op("Set_Diamond", &Garage_UI_Canvas::Set_Diamond);
  f.op("Horizontal_Wheel_Button_Func", &Garage_UI_Canvas::Horizontal_Wheel_Button_Func);
  f.op("Horizontal_Arrow_Button_Func", &Garage_UI_Canvas::Horizontal_Arrow_Button_Func);
}

void Garage_UI_Canvas::on_create() {
  if (auto* background = scene().find("BackGround_Canvas"))
    GarageCanvas.reset(background->get_component_in_children<Garage_Canvas>(true));
  Cars.reset(scene().find("Cars"));
  const platform::SceneObject& menu = object();
  Play_Button.reset(named_in<platform::Button>(menu, "Play_Button"));
  Missions_Button.reset(named_in<platform::Button>(menu, "Missions_Button"));
  Purchase_Button.reset(named_in<platform::Button>(menu, "Purchase_Button"));
  Horizontal_Wheel_Button.reset(named_in<platform::Button>(menu, "Horizontal_Wheel_Button"));
  Horizontal_Arrow_Button.reset(named_in<platform::Button>(menu, "Horizontal_Arrow_Button"));
  Volume_Button.reset(named_in<platform::Button>(menu, "Volume_Button"));
  Wheel_Check_Toggle.reset(named_in<platform::Toggle>(menu, "Wheel_Check_Toggle"));
  Arrow_Check_Toggle.reset(named_in<platform::Toggle>(menu, "Arrow_Check_Toggle"));
  Dollar_Text.reset(named_in<platform::Text>(menu, "Dollar"));
  Diamond_Text.reset(named_in<platform::Text>(menu, "Diamond"));
  Purchase_Cost.reset(named_in<platform::Text>(menu, "Purchase_Cost"));
  purchase_message.reset(named_object_in(menu, "Purchase_Message"));
  play_hint.reset(named_object_in(menu, "Play_Hint"));
  saveManager.reset(&object().add_component<Save_Manager>());
  MissionManager.reset(&object().add_component<Mission_Manager>());
}

void Garage_UI_Canvas::on_first_frame() {
  // A paused or lost drive leaves the clock stopped.
  if (engine().time_scale() == 0.0f) engine().set_time_scale(1.0f);
  // Seeded before the first refresh, so a store that was never seeded still
  // shows the first car as owned.
  Save_Manager::Set_Save_System(engine());
  show_notice(purchase_message, false);
  Set_Current_Car_Purchase_State();
  Set_Current_Car_UI_State();
  Set_Dollar();
  Set_Diamond();
  Show_Side_Options();
  // Each listener goes through a handle, so a press after the menu is gone
  // does nothing.
  const platform::Ref<Garage_UI_Canvas> self(this);
  Play_Button->add_listener([self] {
    if (auto* menu = self.get()) menu->Play_Button_Func();
  });
  Mission_exit_button->add_listener([self] {
    if (auto* menu = self.get()) menu->Missions_Button_Func();
  });
}

void Garage_UI_Canvas::on_frame() {
  if (message_left_ <= 0.0f) return;
  message_left_ -= engine().time().real_dt;
  // The refusal goes when its time is up or the player steps to another car.
  if (message_left_ <= 0.0f || Car_On_Show() != message_car_) {
    message_left_ = 0.0f;
    show_notice(purchase_message, false);
  }
}

int Garage_UI_Canvas::Car_On_Show() const { return GarageCanvas->current_car_index; }

// Only a stored 1 counts as owned. The flag is a copy of the store, so it goes stale when the car
// on show or its ownership changes, until this runs again.
void Garage_UI_Canvas::Set_Current_Car_Purchase_State() {
  Current_Car_Purchased = engine().store().get_int(Save_Keys::Car_Owned(Car_On_Show())) == 1;
}

void Garage_UI_Canvas::Set_Current_Car_UI_State() {
  Show_Play_State();
  platform::Button& button = *Purchase_Button;
  platform::Image& image = image_of(button);
  if (Current_Car_Purchased) {
    // The old listener stays, but the button cannot be pressed.
    image.set_sprite(Owned_Sprite);
    Purchase_Cost->set_text("");
    button.set_interactable(false);
    return;
  }
  button.set_interactable(true);
  image.color = platform::Color(1.0f);
  const auto prices = engine().resources().record<Car_Prices_SO_Base_Class>(Car_Prices_SO_Base_Class::Path);
  const Car_Prices_SO_Base_Class::Offer offer = prices->Offer_For(Car_On_Show());
  image.set_sprite(offer.is_diamond ? Diamond_Sprite : Dollar_Sprite);
  Purchase_Cost->set_text(std::to_string(offer.cost));
  // A price the balance does not cover yet shows faded.
  const int balance = engine().store().get_int(offer.is_diamond ? Save_Keys::Diamond_Count : Save_Keys::Dollar_Count);
  Purchase_Cost->color = balance > offer.cost ? platform::Color(1.0f) : Short_Price_Color;
  button.remove_all_listeners();
  const platform::Ref<Garage_UI_Canvas> self(this);
  button.add_listener([self, offer] {
    if (auto* menu = self.get()) menu->Purchase_Current_Car(offer.is_diamond, offer.cost);
  });
}

void Garage_UI_Canvas::Purchase_Current_Car(bool is_diamond, int cost) {
  auto& store = engine().store();
  const int car = Car_On_Show();
  const int balance = store.get_int(is_diamond ? Save_Keys::Diamond_Count : Save_Keys::Dollar_Count);
  // A balance equal to the price is not enough.
  const bool ok = balance > cost;
  platform::Trace::emit("purchase", {{"car", car},
                                     {"currency", is_diamond ? "diamonds" : "dollars"},
                                     {"cost", cost},
                                     {"balance", balance},
                                     {"ok", ok}});
  if (ok) {
    // The car is written first, so the one flush of the payment stores
    // both: no moment on disk has the price paid and the car not owned.
    store.set_int(Save_Keys::Car_Owned(car), 1);
    if (is_diamond) {
      Save_Manager::Decrease_Diamond(engine(), cost);
      Set_Diamond();
    } else {
      Save_Manager::Decrease_Dollar(engine(), cost);
      Set_Dollar();
    }
    platform::UiSounds::of(engine()).play(Purchase_Sound);
  }
  Set_Current_Car_Purchase_State();
  Set_Current_Car_UI_State();
  if (!ok) Show_Refusal(is_diamond);
}

void Garage_UI_Canvas::Show_Refusal(bool is_diamond) {
  platform::UiSounds::of(engine()).play(Refused_Sound);
  if (!purchase_message) return;
  show_notice(purchase_message, true, is_diamond ? "Not enough diamonds" : "Not enough dollars");
  message_left_ = Message_Seconds;
  message_car_ = Car_On_Show();
}

void Garage_UI_Canvas::Show_Play_State() {
  if (auto* play = Play_Button.get())
    if (auto* image = play->image()) image->color = Current_Car_Purchased ? platform::Color(1.0f) : Locked_Play_Color;
  show_notice(play_hint, !Current_Car_Purchased, "Not yours yet:\nPLAY drives your " + Selected_Car_Name());
}

// The name on the stand of the car PLAY drives: the stored choice.
std::string Garage_UI_Canvas::Selected_Car_Name() const {
  const int selected = engine().store().get_int(Save_Keys::Selected_Car_Index);
  const auto& cars = GarageCanvas->All_Avaible_Cars;
  if (selected >= 0 && selected < static_cast<int>(cars.size()))
    if (const Car_Platform* platform = cars[static_cast<std::size_t>(selected)].get())
      if (const platform::SceneObject* stand = platform->object().find_child("Name"))
        if (const auto* name = stand->get_component<platform::Text3D>(); name && !name->text.empty()) return name->text;
  return "CAR";
}

// The card scene opens even when the car on show is not owned; ownership only decides whether
// Selected_Car_Index is rewritten.
void Garage_UI_Canvas::Play_Button_Func() {
  // A car that is not owned leaves the earlier choice in place.
  if (Current_Car_Purchased) engine().store().set_int(Save_Keys::Selected_Car_Index, Car_On_Show());
  Save_Manager::Erase_Unstopped_Play_Count(engine());
  engine().load_scene(Card_Scene);
}

// One toggle both opens and closes the panel, which is why the exit button's listener can call it
// too.
void Garage_UI_Canvas::Missions_Button_Func() { Mission_Panel->set_active(!Mission_Panel->active_self()); }

void Garage_UI_Canvas::Settings_Button_Func() {
  Settings_Panel->set_active(!Settings_Panel->active_self());
  // The panel may have changed the layout the side options show.
  if (!Settings_Panel->active_self()) Show_Side_Options();
}

void Garage_UI_Canvas::Set_Dollar() {
  Dollar_Text->set_text(std::to_string(engine().store().get_int(Save_Keys::Dollar_Count)));
}

void Garage_UI_Canvas::Set_Diamond() {
  Diamond_Text->set_text(std::to_string(engine().store().get_int(Save_Keys::Diamond_Count)));
}

// Both side options write the same Controller_Left value. The option that was not pressed keeps
// its old sprite until Show_Side_Options runs again.
void Garage_UI_Canvas::Horizontal_Wheel_Button_Func() { Flip_Side(*Horizontal_Wheel_Button); }

void Garage_UI_Canvas::Horizontal_Arrow_Button_Func() { Flip_Side(*Horizontal_Arrow_Button); }

void Garage_UI_Canvas::Flip_Side(platform::Button& button) {
  platform::Image& image = image_of(button);
  const std::string shown = image.sprite_name();
  if (shown == Left_Sprite) {
    image.set_sprite(Right_Sprite);
    engine().store().set_int(Save_Keys::Controller_Left, 0);
  } else if (shown == Right_Sprite) {
    image.set_sprite(Left_Sprite);
    engine().store().set_int(Save_Keys::Controller_Left, 1);
  } else {
    return;
  }
  engine().store().flush();
}

void Garage_UI_Canvas::Show_Side_Options() {
  const auto& store = engine().store();
  const bool wheel = store.get_int(Save_Keys::controller_wheel) == 1;
  const char* side = store.get_int(Save_Keys::Controller_Left) == 1 ? Left_Sprite : Right_Sprite;
  for (auto* button : {Horizontal_Wheel_Button.get(), Horizontal_Arrow_Button.get()}) {
    if (!button) continue;
    // Comparing the two booleans leaves one option visible: with the wheel stored, the wheel
    // button gets true and the arrow button false, and without it the results swap.
    button->object().set_active(wheel == (button == Horizontal_Wheel_Button.get()));
    // The hidden option gets the sprite too, so it already shows the right side if the steering
    // kind changes later.
    image_of(*button).set_sprite(side);
  }
}
