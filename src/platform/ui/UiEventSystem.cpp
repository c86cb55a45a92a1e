#include "platform/ui/UiEventSystem.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

struct KindInfo {
  const char* callback;
  void (Component::*call)(const PointerEvent&);
};

// By PointerKind, in its order.
constexpr KindInfo kKinds[] = {
    {"on_pointer_down", &Component::on_pointer_down}, {"on_pointer_up", &Component::on_pointer_up},
    {"on_pointer_click", &Component::on_pointer_click}, {"on_begin_drag", &Component::on_begin_drag},
    {"on_drag", &Component::on_drag},                 {"on_end_drag", &Component::on_end_drag},
};

// The enum value is the index, so the table needs a row for each kind at its own position.
const KindInfo& info(PointerKind k) { return kKinds[static_cast<int>(k)]; }

// Checks handlers with the same conditions as deliver(), so a chosen object has one that accepts
// the kind.
bool takes(const SceneObject& obj, PointerKind k) {
  for (const auto& c : obj.components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->is_active_and_enabled() && h->handles(k)) return true;
  return false;
}

// The nearest object, from `from` up, with a handler for this kind.
SceneObject* handler_object(SceneObject* from, PointerKind k) {
  for (SceneObject* o = from; o; o = o->parent())
    if (takes(*o, k)) return o;
  return nullptr;
}

// Stops at the first enabled Selectable even if it is not interactable; pointer_down then clears
// the selection instead of selecting something further up.
Selectable* nearest_selectable(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->parent())
    for (Selectable* s : o->get_components<Selectable>())
      if (s->enabled()) return s;
  return nullptr;
}

void deliver(SceneObject* target, PointerKind k, const PointerEvent& e) {
  // The target was chosen at press time and may have been destroyed or deactivated since.
  if (!target || !target->active_in_hierarchy()) return;
  // Handlers may add or remove components: go through handles taken first.
  std::vector<Ref<PointerHandler>> handlers;
  for (const auto& c : target->components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get())) handlers.emplace_back(h);
  for (const auto& r : handlers) {
    PointerHandler* h = r.get();
    // Checked right before each call, because an earlier handler may have removed or disabled this
    // one.
    if (!h || !h->is_active_and_enabled() || !h->handles(k)) continue;
    // Only clicks are gated here; other kinds reach a non-interactable control, which has to check
    // for itself, as Slider does.
    if (k == PointerKind::click)
      if (auto* s = dynamic_cast<Selectable*>(h); s && !s->is_interactable()) continue;
    const std::string place = h->type_name() + "." + info(k).callback;
    guarded(place.c_str(), [&] { (h->*info(k).call)(e); });
  }
}

}  // namespace

UiEventSystem::UiEventSystem(Scene& scene) : SceneSystem(scene) {
  // If this faults, input_ stays null: layout and hit tests still work, and apply_input stops
  // after layout().
  guarded("UiEventSystem", [&] { input_ = &scene.engine().input(); });
  install_locator();
}

UiEventSystem::~UiEventSystem() {
  // The locator captures this, so it must not outlive the system.
  if (input_) input_->clear_control_locator(this);
}

void UiEventSystem::install_locator() {
  // Called again each frame, so a locator installed by another owner is replaced by this one.
  if (!input_ || input_->control_locator_owner() == this) return;
  input_->set_control_locator(
      [this](const std::string& name) {
        std::optional<Vec2> where;
        guarded("UiEventSystem.locate_control", [&] { where = locate_control(name); });
        return where;
      },
      this);
}

void UiEventSystem::find_canvases() {
  canvases_.clear();
  for (Canvas* canvas : scene().find_components<Canvas>(true)) {
    if (!canvas->is_root()) continue;
    CanvasLayout& entry = canvases_.emplace_back();
    entry.canvas = canvas;
    for (UiRect* r : canvas->object().get_components_in_children<UiRect>(true)) entry.rects.emplace_back(r);
  }
  canvases_version_ = scene().structure_version();
  canvases_found_ = true;
}

// The root canvases that draw (as ui_canvases gives them), each with its rectangles.
void UiEventSystem::layout() {
  if (!canvases_found_ || canvases_version_ != scene().structure_version()) find_canvases();
  std::vector<const CanvasLayout*> drawn;
  for (const CanvasLayout& entry : canvases_)
    if (Canvas* c = entry.canvas.get(); c && c->object().active_in_hierarchy() && c->enabled()) drawn.push_back(&entry);
  std::stable_sort(drawn.begin(), drawn.end(), [](const CanvasLayout* a, const CanvasLayout* b) {
    return a->canvas->sort_order < b->canvas->sort_order;
  });
  for (const CanvasLayout* entry : drawn) {
    entry->canvas->screen_matrix();
    for (const Ref<UiRect>& r : entry->rects)
      if (UiRect* rect = r.get()) rect->sync();
  }
}

void UiEventSystem::apply_input() {
  install_locator();
  layout();
  if (!input_) return;
  const std::vector<Touch> touches = input_->touches();
  std::set<int> present;
  for (const Touch& t : touches) {
    present.insert(t.id);
    guarded("UiEventSystem.touch", [&] { apply_touch(t); });
  }
  // Fingers the input forgot without an end (input cleared): cancel them.
  std::vector<int> lost;
  for (const auto& [id, p] : pointers_)
    if (!present.count(id)) lost.push_back(id);
  // The ids were gathered first because pointer_up erases from pointers_, which would break a loop
  // over it.
  for (int id : lost) pointer_up(id, pointers_[id].position, true);
  // Forgets ignored fingers that are gone, so a later touch with the same id is not mistaken for
  // them.
  std::erase_if(ignored_, [&](int id) { return !present.count(id); });
  // Until here, an unknown finger that ends is taken as pressed before this UI existed and makes
  // no tap.
  first_input_ = false;
}

void UiEventSystem::apply_touch(const Touch& t) {
  const bool known = pointers_.count(t.id) > 0;
  const bool ignored = ignored_.count(t.id) > 0;
  switch (t.phase) {
    case TouchPhase::began:
      ignored_.erase(t.id);
      pointer_down(t.id, t.position);
      break;
    case TouchPhase::moved:
    case TouchPhase::stationary:
      if (known) pointer_move(t.id, t.position);
      else if (!ignored) ignored_.insert(t.id);  // down before this scene's UI existed
      break;
    case TouchPhase::ended:
    case TouchPhase::canceled: {
      const bool cancelled = t.phase == TouchPhase::canceled;
      if (known) {
        // Moves first, so the last stretch of a drag is delivered before the release.
        pointer_move(t.id, t.position);
        pointer_up(t.id, t.position, cancelled);
      } else if (!ignored && !first_input_ && !cancelled) {
        // Down and up within one frame: a tap.
        pointer_down(t.id, t.position - t.delta);
        // With an end at (50, 20) and a delta of (4, 0), the press lands at (46, 20) and this move
        // brings it to (50, 20).
        pointer_move(t.id, t.position);
        pointer_up(t.id, t.position);
      }
      ignored_.erase(t.id);
      break;
    }
  }
}

SceneObject* UiEventSystem::hit_test(Vec2 pixels) {
  const auto items = ui_draw_list(scene());
  // The list runs back to front, so walking it in reverse meets the topmost graphic first.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Graphic* g = it->graphic;
    if (g->takes_hits() && g->rect().contains_screen_point(pixels)) return &g->object();
  }
  return nullptr;
}

Selectable* UiEventSystem::selected_selectable() const {
  SceneObject* o = selected_.get();
  return o ? o->get_component<Selectable>() : nullptr;
}

SceneObject* UiEventSystem::pressed_object(int pointer_id) const {
  auto it = pointers_.find(pointer_id);
  return it == pointers_.end() ? nullptr : it->second.hit.get();
}

// Counts the handler objects up the hierarchy too: pressing a label inside a button holds both the
// label and the button.
bool UiEventSystem::is_held(const SceneObject& obj) const {
  for (const auto& [id, p] : pointers_) {
    for (const Ref<SceneObject>* r : {&p.hit, &p.down_target, &p.drag_target, &p.click_target})
      if (r->get() == &obj) return true;
    if (Selectable* s = p.pressed.get(); s && &s->object() == &obj) return true;
  }
  return false;
}

std::optional<Vec2> UiEventSystem::locate_control(const std::string& name) {
  const auto items = ui_draw_list(scene());
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->takes_hits()) continue;
    // Climbs from each graphic, so a button named "Play" is found through its label. Among equal
    // names, the one with the topmost hittable graphic wins.
    for (SceneObject* o = &g->object(); o; o = o->parent()) {
      if (o->name() != name) continue;
      if (auto* r = o->get_component<UiRect>()) return r->screen_center();
      // The named object has no rectangle of its own, so the graphic's centre stands for it.
      return g->rect().screen_center();
    }
  }
  return std::nullopt;
}

PointerEvent UiEventSystem::event_for(int id, const Pointer& p, Vec2 delta) const {
  PointerEvent e;
  e.pointer_id = id;
  e.position = p.position;
  e.press_position = p.press_position;
  e.delta = delta;
  return e;
}

void UiEventSystem::pointer_down(int id, Vec2 pixels) {
  // An id that is already down is cancelled first, which gives back its add_press.
  if (pointers_.count(id)) pointer_up(id, pointers_[id].position, true);
  Pointer p;
  p.press_position = p.position = pixels;
  SceneObject* hit = hit_test(pixels);
  p.hit = hit;
  // Each kind is resolved separately: a press on a button inside a scrolling panel can click the
  // button and drag the panel.
  p.down_target = handler_object(hit, PointerKind::down);
  p.drag_target = handler_object(hit, PointerKind::drag);
  p.click_target = handler_object(hit, PointerKind::click);
  // The selection changes before any handler runs, so a press handler
  // reads the control that was just pressed.
  Selectable* s = nearest_selectable(hit);
  selected_.reset(s && s->is_interactable() ? &s->object() : nullptr);
  if (s) {
    p.pressed = s;
    // Balanced by add_press(-1) in pointer_up through p.pressed, even if the control is not
    // interactable.
    s->add_press(1);
  }
  // Stored before delivery, so a handler sees the finger as held and can end it.
  pointers_[id] = p;
  deliver(p.down_target.get(), PointerKind::down, event_for(id, p, Vec2(0.0f)));
}

void UiEventSystem::pointer_move(int id, Vec2 pixels) {
  auto it = pointers_.find(id);
  // A finger that has not moved sends no events.
  if (it == pointers_.end() || it->second.position == pixels) return;
  Pointer& p = it->second;
  const Vec2 delta = pixels - p.position;
  p.position = pixels;
  // Copied because a begin_drag handler may end the finger, which destroys the entry p refers to.
  const Ref<SceneObject> target = p.drag_target;
  // Distance counts from the press, not the last move: from 0, a move to 6 sends nothing, and one
  // to 12 sends begin_drag and then drag, both with a delta of 6.
  if (!p.dragging && target && glm::length(pixels - p.press_position) >= drag_threshold) {
    p.dragging = true;
    deliver(target.get(), PointerKind::begin_drag, event_for(id, p, delta));
  }
  // A handler may have ended this finger: look it up again.
  it = pointers_.find(id);
  if (it != pointers_.end() && it->second.dragging)
    deliver(target.get(), PointerKind::drag, event_for(id, it->second, delta));
}

void UiEventSystem::pointer_up(int id, Vec2 pixels, bool cancelled) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer p = it->second;
  pointers_.erase(it);  // handlers see the finger as lifted
  const Vec2 delta = pixels - p.position;
  p.position = pixels;
  if (Selectable* s = p.pressed.get()) s->add_press(-1);
  const PointerEvent e = event_for(id, p, delta);
  deliver(p.down_target.get(), PointerKind::up, e);
  if (!cancelled && p.click_target && handler_object(hit_test(pixels), PointerKind::click) == p.click_target.get()) {
    // Another finger may have pressed elsewhere since this one went down;
    // the press handlers still read the control they belong to.
    if (Selectable* s = p.pressed.get(); s && s->is_interactable()) selected_.reset(&s->object());
    deliver(p.click_target.get(), PointerKind::click, e);
  }
  if (p.dragging) deliver(p.drag_target.get(), PointerKind::end_drag, e);
}

}  // namespace platform
