#pragma once
// The level the next load of the driving scene drives when a drive asks for
// a level again: TRY AGAIN after a loss, RESTART from the pause panel, SHOW
// ME's demo and the drive that follows it. Every scene load replaces the
// whole scene, so this lives with the engine (a service), never in the save:
// nothing of it reaches the disk, a killed game forgets it, and the next
// start draws its level as usual.
//
// Ask() keeps the request and loads "Map"; the session manager Take()s it
// when the driving scene is created. A request that no driving scene took
// (another load won in the same frame) goes when any scene becomes active,
// so it can never steer a later drive chosen with the cards.
#include <optional>

namespace platform {
class Engine;
}  // namespace platform

class Next_Drive {
 public:
  struct Request {
    int difficulty = 0;
    int level_index = 0;
    bool demo = false;  // the autopilot drives it, and nothing is recorded
  };

  explicit Next_Drive(platform::Engine& engine);

  // Keeps the request and loads the driving scene (at the end of the frame).
  static void Ask(platform::Engine& engine, const Request& request);
  // The request, once; nullopt when there is none.
  static std::optional<Request> Take(platform::Engine& engine);

 private:
  std::optional<Request> request_;
};
