#include "session/Level_Overview.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "session/Vexa_Park_Place.h"
#include "session/Vexa_SceneManager.h"

CURBSIDE_COMPONENT(Level_Overview);

using platform::SceneObject;
using platform::Vec3;

namespace {

struct Box {
  Vec3 lo{std::numeric_limits<float>::max()};
  Vec3 hi{std::numeric_limits<float>::lowest()};
  void add(const Vec3& p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bool empty() const { return lo.x > hi.x; }
};

void add_tree(Box& box, const SceneObject& obj) {
  box.add(obj.transform().position());
  for (const auto& child : obj.children()) add_tree(box, *child);
}

// A line on the ground from point to point: the route as the level leads it.
void draw_route(platform::Scene& scene, const std::vector<Vec3>& points) {
  auto& drawer = scene.create_object("Overview_Route").add_component<platform::MeshDrawer>();
  auto look = std::make_shared<platform::Material>();
  look->name = "Overview_Route";
  look->shader = "unlit";
  look->color = {0.1f, 0.85f, 1.0f, 1.0f};
  drawer.add_material(look);
  drawer.cast_shadows = false;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Vec3 a = points[i - 1], b = points[i];
    const float length = std::hypot(b.x - a.x, b.z - a.z);
    if (length < 0.01f) continue;
    platform::MeshPart line;
    line.position = {(a.x + b.x) / 2.0f, 0.3f, (a.z + b.z) / 2.0f};
    line.rotation = {0.0f, glm::degrees(std::atan2(b.x - a.x, b.z - a.z)), 0.0f};
    line.size = {0.6f, 0.05f, length + 0.6f};
    drawer.parts.push_back(line);
  }
}

}  // namespace

void Level_Overview::on_first_frame() {
  if (!engine().launch_options().overview) return;
  Vexa_SceneManager& manager = Vexa_SceneManager::Instance(scene());
  Box box;
  std::vector<Vec3> route;
  for (const Vec3& p : manager.Current_level_Park_Place_Turn_Points) box.add(p);
  if (const Vexa_Park_Place* place = manager.Active_Park_Place.get()) add_tree(box, place->object());
  platform::guarded("Level_Overview: the level's start and blocks", [&] {
    const SceneObject& spawns = platform::require(scene().find("Spawn_Points"), "Spawn_Points");
    const Vec3 start = spawns.child(manager.Current_Level).child(manager.selected_level_index).transform().position();
    box.add(start);
    route.push_back(start);
    const SceneObject& blocks = *manager.Blocks_Container;
    add_tree(box, blocks.child(manager.Current_Level).child(manager.selected_level_index));
  });
  if (box.empty()) return;
  route.insert(route.end(), manager.Current_level_Park_Place_Turn_Points.begin(),
               manager.Current_level_Park_Place_Turn_Points.end());
  draw_route(scene(), route);

  // The screen cameras give way to one looking straight down on the middle.
  for (auto* camera : scene().find_components<platform::Camera>(true))
    if (!camera->target_texture) camera->set_enabled(false);
  for (auto* canvas : scene().find_components<platform::Canvas>(true)) canvas->set_enabled(false);
  // Seen from this high, the street-level haze would wash the town out.
  scene().system<platform::RenderSettings>().fog = false;
  SceneObject& eye = scene().create_object("Overview_Camera");
  const Vec3 middle = (box.lo + box.hi) * 0.5f;
  eye.transform().set_position({middle.x, 250.0f, middle.z});
  eye.transform().set_euler_angles({90.0f, 0.0f, 0.0f});
  auto& camera = eye.add_component<platform::Camera>();
  camera.orthographic = true;
  camera.near_clip = 1.0f;
  camera.far_clip = 400.0f;
  camera.depth = 100.0f;
  // Half the view's height, so the box with its margin fits a 16:9 picture.
  constexpr float aspect = 16.0f / 9.0f;
  const float half_width = (box.hi.x - box.lo.x) / 2.0f + margin;
  const float half_height = (box.hi.z - box.lo.z) / 2.0f + margin;
  camera.orthographic_size = std::max({half_height, half_width / aspect, least_height / 2.0f});
}
