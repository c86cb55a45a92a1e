// Every scene is readable and touchable at a phone's size. On a 2340x1080
// screen (a phone at 3 pixels a CSS pixel, and the canvases' reference
// size, so a canvas unit is a pixel) every control is at least 135 px
// (45 CSS px) on its shorter side and every text at least 36 px high.
//
// A control is what a finger presses or drags: an object with a pointer
// handler (buttons, toggles, drop-down lists, sliders that can be dragged,
// the driving controls: pedals, arrows, wheel, lever and its tap area).
// A slider that cannot be dragged only shows a value (the loading bar), and
// a picture that only shows is no control. A control's size is its
// rectangle as laid out, through its anchors, its parents' sizes and every
// scale from it up to its canvas. A text's size is its font size (or the
// smallest <size> of its rich text) times those scales.
//
// Each scene is measured as it stands after its first seconds, when the
// rows and cards that code builds are there (the reward cards wait for the
// packet), hidden panels included, as they show when opened. An object
// scaled to nothing waits for an animation to bring it in (the reward
// cards, the banners) and is measured at its full size.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "support/Temp_Folder.h"

namespace {

namespace fs = std::filesystem;
using platform::SceneObject;

constexpr float Min_Control = 135.0f;
constexpr float Min_Text = 36.0f;
const platform::Vec2 Phone{2340.0f, 1080.0f};
const fs::path Content = CURBSIDE_SOURCE_DIR "/content";

bool Is_Control(const SceneObject& obj) {
  for (const auto& c : obj.components()) {
    auto* handler = dynamic_cast<const platform::PointerHandler*>(c.get());
    if (!handler || !handler->enabled()) continue;
    if (auto* slider = dynamic_cast<const platform::Slider*>(handler); slider && !slider->interactable()) continue;
    return true;
  }
  return false;
}

float Smallest_Size(const platform::Text& text) {
  float size = text.font_size;
  for (const auto& run : text.runs()) size = std::min(size, run.size);
  return size;
}

// Scale of an object as it shows: scaled to nothing, it waits for the
// animation that brings it in at its full size.
platform::Vec2 Shown_Scale(const SceneObject& obj) {
  const platform::Vec2 s(obj.transform().local_scale());
  return s.x == 0.0f || s.y == 0.0f ? platform::Vec2(1.0f) : s;
}

// Walks a canvas's objects with the scale from each object up to the
// canvas, and notes what is too small.
class Measure {
 public:
  Measure(std::string where, float pixels_per_unit) : where_(std::move(where)), pixels_(pixels_per_unit) {}

  void Tree(SceneObject& obj, platform::Vec2 scale) {
    const platform::Vec2 on_screen = glm::abs(scale) * pixels_;
    if (auto* rect = obj.get_component<platform::UiRect>(); rect && Is_Control(obj)) {
      const platform::Vec2 size = rect->size() * on_screen;
      if (std::min(size.x, size.y) < Min_Control) Note(obj, "control", size.x, size.y);
    }
    if (auto* text = obj.get_component<platform::Text>()) {
      const float size = Smallest_Size(*text) * on_screen.y;
      if (size < Min_Text) Note(obj, "text \"" + text->plain_text() + "\"", size, -1.0f);
    }
    for (const auto& child : obj.children()) Tree(*child, scale * Shown_Scale(*child));
  }

  const std::vector<std::string>& Too_Small() const { return too_small_; }

 private:
  void Note(const SceneObject& obj, const std::string& what, float a, float b) {
    std::ostringstream line;
    line << where_ << ":" << obj.path() << " " << what << ": " << a;
    if (b >= 0.0f) line << " x " << b;
    too_small_.push_back(line.str());
  }

  std::string where_;
  float pixels_;
  std::vector<std::string> too_small_;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

std::vector<std::string> Scene_Names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Content / "scenes")) {
    const std::string name = entry.path().stem().string();
    if (entry.path().extension() == ".json" && name != "scene_list") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class Ui_Size : public ::testing::Test {
 protected:
  Ui_Size() {
    engine.store().open(folder.path() / "save");
    Save_Manager::Set_Save_System(engine);
    engine.input().set_screen_size(Phone);
  }

  test::Temp_Folder folder;
  platform::Engine engine{platform::EngineConfig{Content.string()}};
};

TEST_F(Ui_Size, EveryControlAndTextOfEverySceneIsPhoneSized) {
  std::vector<std::string> too_small;
  const std::vector<std::string> scenes = Scene_Names();
  ASSERT_GE(scenes.size(), 8u);
  for (const std::string& name : scenes) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(engine.load_scene_now(name));
    for (int frame = 0; frame < 3 * 60; ++frame) engine.step(1.0f / 60);
    // A scene that moved on by itself (loading, routing) is measured as loaded.
    if (engine.scene().name() != name) {
      ASSERT_TRUE(engine.load_scene_now(name));
    }
    for (platform::Canvas* canvas : engine.scene().find_components<platform::Canvas>(true)) {
      if (!canvas->is_root()) continue;
      Measure m(name, canvas->scale_factor());
      m.Tree(canvas->object(), platform::Vec2(1.0f));
      too_small.insert(too_small.end(), m.Too_Small().begin(), m.Too_Small().end());
    }
  }
  EXPECT_TRUE(too_small.empty()) << "smaller than " << Min_Control << " px a control, " << Min_Text
                                 << " px a text:\n" << Joined(too_small);
}

}  // namespace
