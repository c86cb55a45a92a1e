// Every label of every scene at each text size (x1, x1.25, x1.5) on a
// desktop window (1280x720) and a phone (2340x1080), measured with the
// game's own font and layout (TextLayout::fit, what the UI renderer draws):
// - its glyphs stay inside its box (no text cut) and on the screen, and
//   grown, on the picture it sits on (a caption on its button);
// - it is drawn at the full factor: its box grew with it (or its words
//   wrapped onto more lines), and the picture under it has room for it;
// - grown, it runs over no control, no picture with a label on it and no
//   other label it was clear of at x1 (what lies on a control at x1, a
//   caption on its button, is the design).
// Each scene is measured as it stands after its first seconds, and again
// with each of its hidden panels and pages opened; what is scaled to
// nothing, waiting for an animation, at its full size.
#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FontAtlas.h"
#include "app/TextLayout.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Accessibility.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "support/Temp_Folder.h"
#include "support/Ui_Scenes.h"

namespace {

namespace fs = std::filesystem;
using curbside::app::FittedText;
using curbside::app::TextLayout;
using platform::Rect;
using platform::SceneObject;

const fs::path Content = CURBSIDE_SOURCE_DIR "/content";
constexpr float Scales[] = {1.0f, 1.25f, 1.5f};
const platform::Vec2 Screens[] = {{1280.0f, 720.0f}, {2340.0f, 1080.0f}};
constexpr float Slack = 2.0f;  // pixels of rounding and antialiasing

bool Holds_Label(const SceneObject& obj) {
  for (const auto& child : obj.children())
    if (child->active_self() && (child->get_component<platform::Text>() || Holds_Label(*child))) return true;
  return false;
}

bool Within(const SceneObject* obj, const SceneObject* ancestor) {
  for (; obj; obj = obj->parent())
    if (obj == ancestor) return true;
  return false;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x - Slack && b.min.x < a.max.x - Slack && a.min.y < b.max.y - Slack &&
         b.min.y < a.max.y - Slack;
}

std::string Name(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.min.x << "," << r.min.y << ")-(" << r.max.x << "," << r.max.y << ")";
  return s.str();
}

// One label as drawn: its ink's bounding box on the screen.
struct Label {
  const platform::Text* text;
  FittedText fitted;
  Rect ink{platform::Vec2(1e30f), platform::Vec2(-1e30f)};
};

// Something a grown label must stay clear of: a visible control, a
// picture with a label on it, or another label's ink.
struct Obstacle {
  const SceneObject* obj;
  Rect rect;
  std::string what;
};

class Ui_Text_Fit : public ::testing::Test {
 protected:
  Ui_Text_Fit() {
    engine.store().open(folder.path() / "save");
    Save_Manager::Set_Save_System(engine);
  }

  // The labels drawn at a size, only those under `within` when given.
  std::vector<Label> Labels(platform::Vec2 screen, float scale, const SceneObject* within) {
    platform::Accessibility::of(engine).text_scale = scale;
    engine.input().set_screen_size(screen);
    std::vector<Label> out;
    for (const platform::UiDrawItem& item : platform::ui_draw_list(engine.scene())) {
      auto* text = dynamic_cast<const platform::Text*>(item.graphic);
      if (!text || text->text.empty() || item.color.a <= 0.0f) continue;
      if (within && !Within(&text->object(), within)) continue;
      Label label{text, TextLayout::fit(font, item, *text, screen)};
      for (const auto& q : label.fitted.quads) {
        const Rect ink = TextLayout::ink_on_screen(label.fitted, q);
        label.ink.min = glm::min(label.ink.min, ink.min);
        label.ink.max = glm::max(label.ink.max, ink.max);
      }
      if (!label.fitted.quads.empty()) out.push_back(std::move(label));
    }
    return out;
  }

  std::vector<Obstacle> Obstacles(const std::vector<Label>& labels, const SceneObject* within) {
    std::vector<Obstacle> out;
    for (const platform::UiDrawItem& item : platform::ui_draw_list(engine.scene())) {
      const SceneObject& obj = item.graphic->object();
      if (within && !Within(&obj, within)) continue;
      if (!dynamic_cast<const platform::Image*>(item.graphic) || item.color.a <= 0.0f) continue;
      if (test::is_control(obj)) out.push_back({&obj, item.screen_rect, "control " + obj.path()});
      // A picture with a label on it (a balance's pill, a banner).
      else if (Holds_Label(obj)) out.push_back({&obj, item.screen_rect, "picture " + obj.path()});
    }
    for (const Label& l : labels) out.push_back({&l.text->object(), l.ink, "label " + l.text->object().path()});
    return out;
  }

  // Measures the scene as it stands at every size; `where` names the
  // state. An open panel (`within`) covers what lies behind it and is
  // measured alone.
  void Check(const std::string& where, const SceneObject* within = nullptr) {
    for (const platform::Vec2 screen : Screens) {
      // Who each label touches at x1, by label and obstacle path.
      std::set<std::pair<std::string, std::string>> at_first;
      for (const float scale : Scales) {
        std::ostringstream at;
        at << where << " " << screen.x << "x" << screen.y << " x" << scale << ": ";
        const std::vector<Label> labels = Labels(screen, scale, within);
        const std::vector<Obstacle> obstacles = Obstacles(labels, within);
        for (const Label& l : labels) {
          const SceneObject& obj = l.text->object();
          const std::string name = at.str() + obj.path() + " \"" + l.text->plain_text() + "\"";
          const platform::Vec2 box = l.fitted.box.size;
          for (const auto& q : l.fitted.quads) {
            const platform::Vec2 lo = q.min + q.px_range, hi = q.max - q.px_range;
            if (lo.x < -Slack || lo.y < -Slack || hi.x > box.x + Slack || hi.y > box.y + Slack) {
              faults.push_back(name + " is cut by its box " + std::to_string(box.x) + " x " + std::to_string(box.y));
              break;
            }
          }
          // On the screen and on the picture it sits on, where it grew.
          const Rect room = TextLayout::room(*l.text, screen);
          const Rect bounds = scale > 1.0f ? room : Rect{platform::Vec2(0.0f), screen};
          if (l.ink.min.x < bounds.min.x - Slack || l.ink.min.y < bounds.min.y - Slack ||
              l.ink.max.x > bounds.max.x + Slack || l.ink.max.y > bounds.max.y + Slack)
            faults.push_back(name + " runs out of " + Name(bounds) + ": " + Name(l.ink));
          if (l.fitted.shown < scale - 1e-3f)
            faults.push_back(name + " is drawn at x" + std::to_string(l.fitted.shown) + " only");
          for (const Obstacle& o : obstacles) {
            if (Within(o.obj, &obj) || Within(&obj, o.obj) || !Overlap(l.ink, o.rect)) continue;
            const auto pair = std::make_pair(obj.path(), o.what);
            if (scale == 1.0f) {
              at_first.insert(pair);
            } else if (!at_first.count(pair)) {
              faults.push_back(name + " " + Name(l.ink) + " runs over " + o.what + " " + Name(o.rect));
            }
          }
        }
      }
    }
  }

  std::vector<std::string> faults;
  curbside::app::FontAtlas font{false};
  test::Temp_Folder folder;
  platform::Engine engine{platform::EngineConfig{Content.string()}};
};

// The scene's hidden panels and pages: inactive objects on its canvases
// that hold labels.
std::vector<SceneObject*> Hidden_Panels(platform::Scene& scene) {
  std::vector<SceneObject*> out;
  for (platform::Text* text : scene.find_components<platform::Text>(true)) {
    if (text->object().active_in_hierarchy()) continue;
    SceneObject* panel = &text->object();
    while (panel->parent() && !panel->parent()->active_in_hierarchy()) panel = panel->parent();
    // The top hidden object: its parent shows.
    if (std::find(out.begin(), out.end(), panel) == out.end()) out.push_back(panel);
  }
  return out;
}

// Objects scaled to nothing wait for an animation to bring them in (the
// reward cards, the banners): they are measured at their full size.
void Unfold(SceneObject& obj) {
  const platform::Vec3 s = obj.transform().local_scale();
  if (s.x == 0.0f || s.y == 0.0f) obj.transform().set_local_scale(platform::Vec3(1.0f));
  for (const auto& child : obj.children()) Unfold(*child);
}

void Pages(SceneObject& obj, std::vector<SceneObject*>& out) {
  for (const auto& child : obj.children()) {
    const std::string& n = child->name();
    if (n.size() > 5 && n.compare(n.size() - 5, 5, "_Page") == 0) out.push_back(child.get());
    Pages(*child, out);
  }
}

TEST_F(Ui_Text_Fit, EveryLabelOfEverySceneGrowsAndFitsAtEachTextSize) {
  if (!font.ready()) GTEST_SKIP() << "no system font to measure with";
  const std::vector<std::string> scenes = test::ui_scene_names(Content);
  ASSERT_GE(scenes.size(), 8u);
  for (const std::string& name : scenes) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(test::load_settled(engine, name));
    for (platform::Canvas* canvas : engine.scene().find_components<platform::Canvas>(true)) Unfold(canvas->object());
    Check(name);
    for (SceneObject* panel : Hidden_Panels(engine.scene())) {
      panel->set_active(true);
      // A panel's pages show one at a time.
      std::vector<SceneObject*> pages;
      Pages(*panel, pages);
      std::vector<bool> was;
      for (SceneObject* page : pages) was.push_back(page->active_self());
      for (SceneObject* shown : pages) {
        for (SceneObject* page : pages) page->set_active(page == shown);
        Check(name + " with " + shown->path(), panel);
      }
      for (std::size_t k = 0; k < pages.size(); ++k) pages[k]->set_active(was[k]);
      if (pages.empty()) Check(name + " with " + panel->path(), panel);
      panel->set_active(false);
    }
  }
  std::string all;
  for (const auto& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " labels do not fit:\n" << all;
}

}  // namespace
