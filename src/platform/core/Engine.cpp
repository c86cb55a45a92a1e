#include "platform/core/Engine.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SceneLoader.h"

namespace platform {

namespace {

std::filesystem::path scenes_folder(const EngineConfig& config) {
  return std::filesystem::path(config.content_root) / "scenes";
}

}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  const Diagnostics::Scope at_work(diagnostics_);
  resources_ = std::make_unique<Resources>(config_.content_root + "/resources");
  // An unreadable list is a fault and leaves the list empty, as a missing
  // one does; the runner checks it first and refuses to start without scenes.
  std::error_code ec;
  if (!std::filesystem::exists(scenes_folder(config_) / "scene_list.json", ec)) return;
  guarded("scene list", [&] { scene_list_ = read_scene_list(config_.content_root); });
}

std::vector<std::string> Engine::read_scene_list(const std::string& content_root) {
  const std::filesystem::path file =
      file_inside(std::filesystem::path(content_root) / "scenes", "scene_list", ".json", "scene list");
  const nlohmann::json j = read_json_file(file, FileKind::scene_list, "scene list " + file.string());
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
    throw Fault("scene list " + file.string() + " has no \"scenes\" array");
  std::vector<std::string> names;
  for (const auto& n : j["scenes"]) {
    if (!n.is_string()) throw Fault("scene list " + file.string() + " holds a name that is not a string");
    names.push_back(n.get<std::string>());
  }
  return names;
}

Engine::~Engine() {
  const Diagnostics::Scope at_work(diagnostics_);
  // The scene's components may still use the services on their way out.
  scene_.reset();
}

void Engine::set_time_scale(float s) {
  const Diagnostics::Scope at_work(diagnostics_);
  time_.time_scale = std::max(0.0f, s);
  Trace::emit("time_scale", {{"value", time_.time_scale}});
}

int Engine::scene_position(const std::string& name) const {
  for (std::size_t i = 0; i < scene_list_.size(); ++i)
    if (scene_list_[i] == name) return static_cast<int>(i);
  return -1;
}

void Engine::set_scene_builder(const std::string& name, std::function<void(Scene&)> build) {
  builders_[name] = std::move(build);
}

Scene& Engine::scene() const {
  if (!scene_) throw Fault("no scene is loaded");
  return *scene_;
}

void Engine::load_scene(const std::string& name) {
  const Diagnostics::Scope at_work(diagnostics_);
  pending_ = {name, scene_position(name)};
  Trace::emit("scene_load", {{"scene", name}, {"position", pending_->second}, {"async", false}});
}

void Engine::load_scene(int position) {
  const Diagnostics::Scope at_work(diagnostics_);
  if (position < 0 || position >= static_cast<int>(scene_list_.size()))
    throw Fault("scene position " + std::to_string(position) + " is not in the scene list");
  pending_ = {scene_list_[static_cast<std::size_t>(position)], position};
  Trace::emit("scene_load", {{"scene", pending_->first}, {"position", position}, {"async", false}});
}

std::shared_ptr<AsyncLoad> Engine::load_scene_async(const std::string& name) {
  const Diagnostics::Scope at_work(diagnostics_);
  async_ = std::make_shared<AsyncLoad>();
  async_->scene = name;
  async_->position = scene_position(name);
  Trace::emit("scene_load", {{"scene", name}, {"position", async_->position}, {"async", true}});
  return async_;
}

std::shared_ptr<AsyncLoad> Engine::load_scene_async(int position) {
  if (position < 0 || position >= static_cast<int>(scene_list_.size()))
    throw Fault("scene position " + std::to_string(position) + " is not in the scene list");
  return load_scene_async(scene_list_[static_cast<std::size_t>(position)]);
}

std::optional<std::string> Engine::pending_load() const {
  if (pending_) return pending_->first;
  if (async_) return async_->scene;
  return std::nullopt;
}

bool Engine::load_scene_now(const std::string& name) {
  const Diagnostics::Scope at_work(diagnostics_);
  return activate(name, scene_position(name));
}

Scene& Engine::new_scene(const std::string& name, int position) {
  const Diagnostics::Scope at_work(diagnostics_);
  scene_.reset();
  scene_ = std::make_unique<Scene>(name, position, this);
  time_.scene_time = 0.0;
  scene_->awaken();
  return *scene_;
}

std::unique_ptr<Scene> Engine::build_scene(const std::string& name, int position) {
  if (auto it = builders_.find(name); it != builders_.end()) {
    auto s = std::make_unique<Scene>(name, position, this);
    it->second(*s);
    return s;
  }
  const std::filesystem::path file = file_inside(scenes_folder(config_), name, ".json", "scene name");
  return SceneLoader::load_scene_file(*this, file.string(), name, position);
}

bool Engine::activate(const std::string& name, int position) {
  std::unique_ptr<Scene> next;
  // The new scene is built in full while the old one is still current, so a failed build returns
  // with the old scene untouched.
  if (!guarded("scene load", [&] { next = build_scene(name, position); }) || !next) return false;
  scene_.reset();  // single mode: nothing of the old scene survives
  scene_ = std::move(next);
  time_.scene_time = 0.0;
  input_.end_frame();
  Trace::emit("scene_active", {{"scene", name}, {"position", position}});
  scene_->awaken();
  for (auto& f : activation_listeners_) f(*scene_);
  return true;
}

// Each phase walks the order as it stood when the phase began, without a
// copy: a component added during the phase waits for the next frame (it has
// not started), one destroyed or disabled is skipped when its turn comes, and
// one moved in the hierarchy keeps its old place until the phase ends.
void Engine::run_phase(const char* name, std::vector<Component*> ComponentOrder::*part, void (Component::*fn)()) {
  if (!scene_) return;
  const std::shared_ptr<ComponentOrder> order = scene_->dispatch_order();
  for (Component* c : (*order).*part) {
    if (!c->started_ || !c->is_active_and_enabled()) continue;
    guarded_lazy([&] { return c->type_name() + "." + name; }, [&] { (c->*fn)(); });
  }
}

void Engine::run_first_frames() {
  if (!scene_) return;
  const std::shared_ptr<ComponentOrder> order = scene_->dispatch_order();
  for (Component* c : order->unstarted) {
    if (c->started_ || !c->created_ || !c->is_active_and_enabled()) continue;
    c->started_ = true;
    guarded_lazy([&] { return c->type_name() + ".on_first_frame"; }, [&] { c->on_first_frame(); });
  }
  // Nothing is deleted during a phase, so every entry is still alive here.
  std::erase_if(order->unstarted, [](const Component* c) { return c->started_; });
}

void Engine::run_physics() {
  time_.fixed_accumulator += time_.dt;
  // The small tolerance keeps a frame of exactly one step from rounding to none.
  while (time_.fixed_accumulator >= Time::fixed_dt - 1e-6f) {
    time_.fixed_accumulator -= Time::fixed_dt;
    ++time_.fixed_steps;
    run_phase("on_physics_step", &ComponentOrder::physics_step, &Component::on_physics_step);
    if (!scene_) return;
    const std::vector<SceneSystem*> systems = scene_->systems();
    for (auto* s : systems) guarded("physics", [&] { s->fixed_step(Time::fixed_dt); });
  }
  if (time_.fixed_accumulator < 0.0f) time_.fixed_accumulator = 0.0f;
}

void Engine::run_sequences() {
  if (!scene_) return;
  if (!scene_->may_hold_sequences_) return;
  // Sequences started during the walk set the flag again.
  scene_->may_hold_sequences_ = false;
  bool held = false;
  const std::shared_ptr<ComponentOrder> order = scene_->dispatch_order();
  for (Component* c : order->all) {
    if (!c->has_sequences()) continue;
    if (c->object_->active_in_hierarchy() && !c->object_->destroy_pending()) c->resume_sequences(time_.frame, time_.dt);
    held = held || c->has_sequences();
  }
  if (held) scene_->may_hold_sequences_ = true;
}

void Engine::end_of_frame() {
  if (scene_) {
    const std::vector<SceneSystem*> systems = scene_->systems();
    // Systems finish their frame before queued destroys are carried out, and both come before a
    // scene change.
    for (auto* s : systems) guarded("end of frame", [&] { s->end_frame(); });
    scene_->flush_destroys();
  }
  input_.end_frame();
  if (pending_) {
    // Copies the request and clears it first: a load asked for while the new scene awakens is then
    // kept for the end of the next frame. A direct load also cancels an asynchronous one.
    auto [name, position] = *pending_;
    pending_.reset();
    async_.reset();
    activate(name, position);
  } else if (async_) {
    auto op = async_;
    if (op->progress < 0.9f) {
      // With async_load_frames at 3 the step is 0.3: progress reads 0.3, 0.6 and 0.9, and the
      // scene can activate at the end of the fourth frame. The lower bound of 1 prevents a
      // division by zero.
      const float step = 0.9f / static_cast<float>(std::max(1, config_.async_load_frames));
      op->progress = std::min(0.9f, op->progress + step);
      // Snaps away rounding error, since a value just under 0.9 would cost one more frame.
      if (op->progress > 0.9f - 1e-4f) op->progress = 0.9f;
    } else if (op->allow_activation) {
      // Reached only at 0.9 and with activation allowed; until then the load waits. If the build
      // fails, the request is gone and done stays false.
      async_.reset();
      if (activate(op->scene, op->position)) {
        op->progress = 1.0f;
        op->done = true;
      }
    }
  }
}

// One frame, in the order written beside step() in Engine.h: a change of
// the order changes that list in the same commit.
void Engine::step(float real_dt) {
  const Diagnostics::Scope at_work(diagnostics_);
  in_frame_ = true;
  for (auto& f : frame_start_listeners_) guarded("frame start", f);
  time_.real_dt = std::clamp(real_dt, 0.0f, Time::max_dt);
  time_.dt = time_.real_dt * time_.time_scale;
  time_.real_time += time_.real_dt;
  time_.game_time += time_.dt;
  time_.scene_time += time_.dt;
  ++time_.frame;
  diagnostics_.trace.set_clock(time_.frame, time_.real_time);

  run_first_frames();
  run_physics();
  if (scene_) {
    const std::vector<SceneSystem*> systems = scene_->systems();
    for (auto* s : systems) guarded("input", [&] { s->apply_input(); });
  }
  run_phase("on_frame", &ComponentOrder::frame, &Component::on_frame);
  run_sequences();
  if (scene_) {
    const std::vector<SceneSystem*> systems = scene_->systems();
    for (auto* s : systems) guarded("animation", [&] { s->animate(time_.dt); });
  }
  run_phase("on_after_frame", &ComponentOrder::after_frame, &Component::on_after_frame);
  end_of_frame();
  in_frame_ = false;
}

}  // namespace platform
