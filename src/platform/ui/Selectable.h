#pragma once
// Base of the controls (buttons, toggles, sliders, drop-down lists): the
// interactable flag, the "pressed" state (some finger went down on it and has
// not lifted yet, wherever it is now), and the colour tint of the state put
// on a target graphic (the image on the control's object unless set).
// Pressing an interactable control makes it the event system's selected
// control. A control that acts on a press clicks (UiSounds): a button that
// runs something, a toggle that flips, a drop-down list that opens or chooses.
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class Graphic;
class Image;

struct ColorBlock {
  Color normal{1.0f};
  Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};

  static void fields(FieldList<ColorBlock>& f) {
    f.add("normal", &ColorBlock::normal);
    f.add("pressed", &ColorBlock::pressed);
    f.add("disabled", &ColorBlock::disabled);
  }
};

class Selectable : public PointerHandler {
 public:
  ColorBlock colors;
  Ref<Graphic> target_graphic;

  template <class T>
  static void fields(FieldList<T>& f) {
    f.add("interactable", static_cast<bool T::*>(&Selectable::interactable_));
    f.add("colors", static_cast<ColorBlock T::*>(&Selectable::colors));
    f.add("target_graphic", static_cast<Ref<Graphic> T::*>(&Selectable::target_graphic));
    f.op("set_interactable", static_cast<void (T::*)(bool)>(&Selectable::set_interactable));
  }

  bool interactable() const { return interactable_; }
  void set_interactable(bool on);
  // Interactable, enabled and on an active object.
  bool is_interactable() const;
  bool is_pressed() const { return presses_ > 0; }

  // The tinted graphic: target_graphic, else the graphic on this object.
  Graphic* graphic() const;
  Image* image() const;
  // Puts the colour of the current state on the graphic. Runs on every state
  // change and before each draw; call it after changing `colors` to see the
  // change at once.
  void refresh_tint();

  bool handles(PointerKind k) const override {
    return k == PointerKind::down || k == PointerKind::up || k == PointerKind::click;
  }

 protected:
  // The engine's click (UiSounds), for a control that has just taken a press.
  void play_click() const;

 private:
  friend class UiEventSystem;
  void add_press(int delta);

  bool interactable_ = true;
  int presses_ = 0;
};

}  // namespace platform
