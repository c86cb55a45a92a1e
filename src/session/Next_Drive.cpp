#include "session/Next_Drive.h"

#include "platform/core/Engine.h"

Next_Drive::Next_Drive(platform::Engine& engine) {
  // Scene activation runs every on_create of the new scene first, so the
  // driving scene has taken its request by now; anything left is stale.
  engine.on_scene_activated([this](platform::Scene&) { request_.reset(); });
}

void Next_Drive::Ask(platform::Engine& engine, const Request& request) {
  engine.service<Next_Drive>().request_ = request;
  engine.load_scene("Map");
}

std::optional<Next_Drive::Request> Next_Drive::Take(platform::Engine& engine) {
  std::optional<Request> r;
  r.swap(engine.service<Next_Drive>().request_);
  return r;
}
