#pragma once
// Pointer input for the canvases of one scene (scene.system<UiEventSystem>(),
// created by the first canvas). At the input step of every frame it reads
// the engine's touches (the mouse is one more finger) and delivers, to the
// nearest PointerHandlers from the object under the finger up (PointerHandler.h):
//   - on_pointer_down when a finger goes down; the object hit is the
//     finger's control until it lifts, wherever the finger slides;
//   - on_begin_drag / on_drag / on_end_drag once the finger has moved
//     drag_threshold pixels from where it went down;
//   - on_pointer_up when it lifts, then on_pointer_click when it lifts over
//     the control it went down on, to handlers that are interactable, then
//     on_end_drag if it was dragging.
// Hits: the topmost graphic that takes pointer hits, by draw order
// (UiDrawList.h). Several fingers act at once, each on its own control.
// Pressing an interactable Selectable makes it the selected control;
// pressing anything else clears the selection. A click selects its control
// again, so with several fingers down a press handler still reads its own. Positions are pixels with
// the origin bottom-left; Canvas::scale_factor converts to canvas units.
// The system also lets scripts find controls by name (Input::locate_control).
// Its layout of the canvases every frame follows handles to the canvases and
// their rectangles, found again only when the scene's structure changes.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/core/Pointer.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class Canvas;
class SceneObject;
class Selectable;
class UiRect;

class UiEventSystem : public SceneSystem {
 public:
  explicit UiEventSystem(Scene& scene);
  ~UiEventSystem() override;

  float drag_threshold = 10.0f;  // pixels

  void apply_input() override;

  // The object of the topmost graphic under a pixel position, or nullptr.
  SceneObject* hit_test(Vec2 pixels);
  bool is_over_ui(Vec2 pixels) { return hit_test(pixels) != nullptr; }

  SceneObject* selected() const { return selected_.get(); }
  Selectable* selected_selectable() const;
  void set_selected(SceneObject* obj) { selected_.reset(obj); }

  // The object a finger went down on, while that finger is down.
  SceneObject* pressed_object(int pointer_id) const;
  // Whether some finger that went down on this object is still down.
  bool is_held(const SceneObject& obj) const;
  int pointer_count() const { return static_cast<int>(pointers_.size()); }

  // Screen centre, in pixels, of the topmost active object of this name that
  // takes pointer hits itself or through its children.
  std::optional<Vec2> locate_control(const std::string& name);

  // Canvases and rectangles in line with the current display size.
  void layout();

  // Finger input, as the engine's touches drive it; tests may call these.
  void pointer_down(int id, Vec2 pixels);
  void pointer_move(int id, Vec2 pixels);
  void pointer_up(int id, Vec2 pixels, bool cancelled = false);

 private:
  struct Pointer {
    Vec2 press_position{0.0f};
    Vec2 position{0.0f};
    Ref<SceneObject> hit;  // the object of the graphic it went down on
    Ref<SceneObject> down_target;
    Ref<SceneObject> drag_target;
    Ref<SceneObject> click_target;
    Ref<Selectable> pressed;
    bool dragging = false;
  };

  // A root canvas and every rectangle below it, active or not.
  struct CanvasLayout {
    Ref<Canvas> canvas;
    std::vector<Ref<UiRect>> rects;
  };

  void install_locator();
  void find_canvases();
  void apply_touch(const Touch& t);
  PointerEvent event_for(int id, const Pointer& p, Vec2 delta) const;

  Input* input_ = nullptr;
  std::map<int, Pointer> pointers_;
  std::set<int> ignored_;  // fingers already down when this scene's UI started
  bool first_input_ = true;
  Ref<SceneObject> selected_;
  std::vector<CanvasLayout> canvases_;  // in hierarchy order
  std::uint64_t canvases_version_ = 0;
  bool canvases_found_ = false;
};

}  // namespace platform
