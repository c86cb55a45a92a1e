#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DropdownItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::Dropdown, "Dropdown");

namespace {
const Color kRowColor{1.0f};
const Color kChosenRowColor{0.85f, 0.85f, 0.85f, 1.0f};
const Color kRowTextColor{0.1f, 0.1f, 0.1f, 1.0f};
}  // namespace

int Dropdown::clamp_index(int index) const {
  if (options.empty()) return 0;
  return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

int Dropdown::value() const { return clamp_index(value_); }

void Dropdown::set_value(int index) { set(index, true); }

void Dropdown::set_value_without_notify(int index) { set(index, false); }

bool Dropdown::set(int index, bool notify) {
  index = clamp_index(index);
  const bool changed = index != value_;
  value_ = index;
  refresh_caption();
  if (!changed || !notify) return changed;
  listeners_.notify(on_changed, type_name() + ".on_changed", OpArg(index), index);
  return true;
}

std::string Dropdown::value_text() const {
  if (options.empty()) return {};
  return options[static_cast<std::size_t>(value())];
}

void Dropdown::set_options(std::vector<std::string> list) {
  // The open rows were built from the old options, so they must go before the options are
  // replaced.
  hide();
  options = std::move(list);
  // A shorter list can move the value, and this happens without notifying anyone.
  value_ = clamp_index(value_);
  refresh_caption();
}

void Dropdown::refresh_caption() {
  if (Text* t = caption.get()) t->text = value_text();
}

void Dropdown::show() {
  if (is_open() || options.empty() || !is_active_and_enabled()) return;
  Canvas* canvas = Canvas::of(object());
  if (!canvas) throw Fault("drop-down list \"" + object().name() + "\" is not on a canvas");
  Canvas& root = canvas->root();
  const float s = root.scale_factor();
  // The list goes on top of the whole canvas, so later siblings of the
  // control cannot cover it; positions are canvas units from its corner.
  const Rect own = UiRect::of(object()).screen_rect();
  const Vec2 list_size(own.size().x / s, item_height * static_cast<float>(options.size()));
  // Opens below when the list fits there or does not fit above either. Five rows of 60 need 300
  // units: with 150 below the control and its top at 210 on a 1080-high canvas, 210 + 300 fits, so
  // it opens above.
  const bool below = own.min.y / s >= list_size.y || own.max.y / s + list_size.y > root.size().y;

  // Added before the list, so the list is the later sibling and lies over it.
  SceneObject& blocker = root.object().add_child("Dropdown Blocker");
  UiRect& br = UiRect::of(blocker);
  br.set_anchors(Vec2(0.0f), Vec2(1.0f));
  br.set_size_delta(Vec2(0.0f));
  blocker.add_component<Image>().color = Color(0.0f);
  auto& bi = blocker.add_component<DropdownItem>();
  bi.owner = *this;
  bi.index = -1;

  SceneObject& list = root.object().add_child("Dropdown List");
  UiRect& lr = UiRect::of(list);
  lr.set_anchors(Vec2(0.0f), Vec2(0.0f));
  // The pivot is the list corner that touches the control: top-left when hanging below,
  // bottom-left when standing above.
  lr.set_pivot(below ? Vec2(0.0f, 1.0f) : Vec2(0.0f, 0.0f));
  lr.set_size_delta(list_size);
  lr.set_anchored_position(below ? own.min / s : Vec2(own.min.x, own.max.y) / s);
  list.add_component<Image>().color = kRowColor;
  const float font = caption.get() ? caption->font_size : 36.0f;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const int index = static_cast<int>(i);
    SceneObject& row = list.add_child("Item " + std::to_string(i));
    UiRect& rr = UiRect::of(row);
    rr.set_anchors(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
    rr.set_pivot(Vec2(0.5f, 1.0f));
    rr.set_size_delta(Vec2(0.0f, item_height));
    // Rows stack down from the list's top edge: at height 60, row 2 sits at -120.
    rr.set_anchored_position(Vec2(0.0f, -item_height * static_cast<float>(i)));
    row.add_component<Image>().color = index == value() ? kChosenRowColor : kRowColor;
    auto& item = row.add_component<DropdownItem>();
    item.owner = *this;
    item.index = index;
    SceneObject& label = row.add_child("Label");
    UiRect& tr = UiRect::of(label);
    tr.set_anchors(Vec2(0.0f), Vec2(1.0f));
    tr.set_size_delta(Vec2(-20.0f, 0.0f));
    auto& text = label.add_component<Text>();
    text.text = options[i];
    text.color = kRowTextColor;
    text.font_size = font;
    text.alignment = TextAlignment::middle_left;
    text.raycast_target = false;
  }
  blocker_ = blocker;
  list_ = list;
}

void Dropdown::hide() {
  for (Ref<SceneObject>* part : {&list_, &blocker_}) {
    SceneObject* o = part->get();
    // The reference is cleared first, so is_open() is already false while the object waits to be
    // destroyed.
    part->reset();
    if (!o || o->destroy_pending() || !o->scene()) continue;
    o->set_active(false);  // gone from hits and drawing at once, destroyed at the end of the frame
    o->scene()->destroy(*o);
  }
}

void Dropdown::choose(int index) {
  // Closing comes first, so a change handler that opens the list again does not have it closed
  // afterwards.
  hide();
  set_value(index);
}

void Dropdown::add_listener(std::function<void(int)> handler) {
  listeners_.add(std::move(handler));
}

void Dropdown::on_enable() {
  // The index may have been set as a field, without passing through set().
  value_ = clamp_index(value_);
  refresh_caption();
}

void Dropdown::on_disable() { hide(); }

void Dropdown::on_pointer_click(const PointerEvent&) {
  if (!is_interactable()) return;
  play_click();
  if (is_open()) hide();
  else show();
}

}  // namespace platform
