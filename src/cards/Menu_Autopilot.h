#pragma once
// The autopilot's hand outside the drive (`curbside --autopilot`): in the
// card scene it goes to the garage when it has the money for a car it has
// not got, and otherwise waits until the cards can be tapped and taps one,
// chosen with the engine's seeded random numbers; in the win scene it presses the
// card packet button until every reward card is collected; on the driving
// scene's loss panel it presses TRY AGAIN, and GARAGE when the level it
// tried again is lost again. The drive itself is the Autopilot
// component's, the garage the Garage_Autopilot's.
//
// It works like a player's finger: a touch goes down at a control's centre
// and lifts a frame later, so a control takes it only where a player's tap
// would land (shown, on top, interactable). It acts at the start of each
// frame, as device input does, so it taps at any time scale (the loss panel
// stops the clock). One per engine, made by Play_Menus.
#include <string>
#include <utility>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Button;
class Engine;
class Scene;
}  // namespace platform

class Level_Manager;
class Win_Canvas;

class Menu_Autopilot {
 public:
  // Seconds it waits once a control can be tapped, as a player looks first.
  static constexpr double Look_Seconds = 0.4;
  // Seconds between presses of the card packet.
  static constexpr double Packet_Seconds = 0.6;
  static constexpr int Finger = 9201;

  // Starts the hand on an engine whose launch options ask for the autopilot
  // (does nothing otherwise); it lives as long as the engine.
  static void Play_Menus(platform::Engine& engine);

  explicit Menu_Autopilot(platform::Engine& engine) : engine_(engine) {}

  // One frame, before the frame runs.
  void Step();
  // A new scene is active: look up what there is to tap.
  void Scene_Activated(platform::Scene& scene);

 private:
  void Cards();
  void Packet();
  bool Waiting_For(bool ready, double seconds);
  bool Can_Buy_A_Car();
  void Tap(platform::SceneObject& control);

  platform::Engine& engine_;
  platform::Ref<Level_Manager> cards_;
  platform::Ref<Win_Canvas> win_;
  platform::Ref<platform::SceneObject> loss_;    // the loss panel
  // The drive's difficulty and level index, and the level it last tried again.
  std::pair<int, int> level_{-1, -1};
  std::pair<int, int> retried_{-1, -1};
  int chosen_card_ = -1;
  int shopping_ = -1;  // -1 not yet asked in this card scene, 1 off to the garage
  double ready_for_ = 0.0;  // real seconds the awaited control has been tappable
  double since_tap_ = 0.0;
  bool down_ = false;
  platform::Vec2 at_{0.0f};
};
