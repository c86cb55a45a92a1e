#pragma once
// A driver for `curbside --autopilot`: it drives the level being played from
// its spawn along the route of turn points into the parking place and puts
// the lever in P, using only what a player uses: fingers on the on-screen
// gas and brake pedals, the steering wheel (or the arrow buttons) and taps
// on the lever's track. It reads the route, the place and the car's
// position and speed; it never moves the car itself.
//
// It sits on the session manager's object in the driving scene and does
// nothing unless the command line asked for it or the drive is SHOW ME's
// demo. Its fingers go down and up
// at the start of a frame's physics step, before the frame's input step, so
// the UI sees each press in the frame it happens.
//
// The drive is a list of legs, each a path for the car's rear axle driven
// forward (lever in D) or backward (R) and followed by pure pursuit:
//   - a first leg backward out of a bay when the car starts in R with its
//     way behind it,
//   - along the route in the right-hand lane,
//   - into the place: nose first into a bay across the aisle, with one wide
//     quarter turn; or, for a slot along the street, stopping beside it and
//     backing in with an S of two arcs.
// At the end of the last leg it stops, taps P and waits for the win; if the
// place has not turned green it backs out and tries again. On the way it
// gives way to the level's traffic cars and walkers: it slows and stops
// short of any of them in a lane-wide corridor ahead of the way it moves, and
// goes on once the way is clear.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "session/Turn_Direction.h"

class Vexa_SceneManager;
class Vexa_CarControllerV3;
class Vexa_Park_Place;

class Autopilot : public platform::Component {
 public:
  // Driving figures, authored on the component (defaults suit the game's cars).
  float cruise_kmh = 28.0f;       // on the streets
  float corner_kmh = 11.0f;       // through a turn of the route
  float lot_kmh = 12.0f;          // in a parking lot's aisle
  float manoeuvre_kmh = 5.0f;     // the last metres into the place, and backing
  float look_ahead = 5.0f;        // metres ahead on the path it steers for, at low speed
  float reverse_look_ahead = 2.0f;  // the same, backing up
  float slot_bias = 0.15f;        // metres deeper into a slot than its centre line
  float lane_offset = 1.75f;      // right of a street's centre line
  float bay_turn_radius = 7.0f;   // the quarter turn into a bay
  float slot_turn_radius = 5.5f;  // each arc of the S into a slot
  float bay_straight = 2.0f;      // metres the rear axle comes straight to a bay's mouth
  float tight_bay_straight = 7.0f;  // ... to one this narrow or narrower (a lock-up), so the
  float tight_bay_width = 3.0f;     // car is straight before its nose is in
  float back_in_radius = 6.0f;    // the quarter turn backing into a bay
  float back_in_straight = 2.0f;  // the same backing in
  float turn_round_radius = 4.6f;  // each arc of a three-point turn
  float turn_round_offset = 4.0f;  // right of the centre line where it starts
  float give_way_gap = 3.0f;      // metres it stops short of traffic or a walker ahead
  int max_retries = 3;

  static void fields(platform::FieldList<Autopilot>& f);

  // A stretch of the drive: a path for the rear axle, driven in one gear.
  struct Leg {
    std::vector<platform::Vec2> path;  // x, z
    bool reverse = false;
    float cruise_kmh = 0.0f;
    bool stop_at_end = true;
    std::string name;
    // Speed limits along the path: from `at` metres on, at most `kmh`.
    std::vector<std::pair<float, float>> limits;
  };

  // The legs for a route (turn points in order), seen from a car with its
  // rear axle at `rear` facing `facing`, that starts in reverse or not, into
  // a place centred at `place` facing `place_forward`, `place_size` (width,
  // length) big.
  // Exposed for tests.
  // It acts on two of the route's directions: reverse as the last point
  // backs into the bay, and a U-turn turns round where a street ends.
  std::vector<Leg> Plan(platform::Vec2 rear, platform::Vec2 facing, float wheelbase, bool starts_in_reverse,
                        const std::vector<platform::Vec2>& route, const std::vector<Turn_Direction>& directions,
                        platform::Vec2 place, platform::Vec2 place_forward, platform::Vec2 place_size) const;

  void on_physics_step() override;
  // Its fingers lift when it goes: the engine's touches outlive the scene,
  // and a finger still down would be ignored by the next scene's controls.
  void on_disable() override;

 private:
  // The parts of Plan, in the order the car drives them.
  struct Route {
    std::vector<platform::Vec2> points;
    std::vector<Turn_Direction> dirs;
  };
  // How the car gets from the route's end into the place.
  struct Way_In {
    bool back_in = false;  // past the bay, then backing in
    bool slot = false;     // beside a slot along the street, then backing in with an S
    platform::Vec2 f{0.0f};  // the place's forward, the way the car faces it parked nose first
    platform::Vec2 a{0.0f};  // along the aisle toward the bay (not for a slot)
    platform::Vec2 target{0.0f};  // the rear axle when parked
    std::vector<platform::Vec2> approach;  // from the route's end to the bay (not for a slot)
  };
  // A leg driven at manoeuvring speed.
  Leg Manoeuvre(std::string name, bool reverse) const;
  // The route's points and directions short of the place.
  static Route Route_Short_Of(const std::vector<platform::Vec2>& route, const std::vector<Turn_Direction>& directions,
                              platform::Vec2 place);
  // Out of a bay backward, turning toward `next`.
  Leg Back_Out(platform::Vec2 rear, platform::Vec2 facing, platform::Vec2 next) const;
  // Takes the point that says reverse off the route when it backs in.
  Way_In Way_Into(Route& route, std::size_t first, platform::Vec2 pos, float wheelbase, platform::Vec2 place,
                  platform::Vec2 place_forward, platform::Vec2 place_size) const;
  // The path along the route from `pos` in the right-hand lane, from point
  // `first` on, toward `after_route`; three-point turns go into `legs`.
  std::vector<platform::Vec2> Lane(std::vector<Leg>& legs, const Route& route, std::size_t first, platform::Vec2 pos,
                                   platform::Vec2 after_route) const;
  // The last legs, from the route's leg `drive` driven so far.
  void Into_Bay(std::vector<Leg>& legs, Leg drive, const Way_In& w) const;
  void Back_Into_Bay(std::vector<Leg>& legs, Leg drive, const Way_In& w) const;
  void Into_Slot(std::vector<Leg>& legs, Leg drive, const Way_In& w) const;
  // A three-point turn at `at`, reached along direction `d`: ends the legs so
  // far with the approach to it and its first two moves, and leaves in `lane`
  // the path of the last move, for the next stretch to go on from.
  void Turn_Round(std::vector<Leg>& legs, std::vector<platform::Vec2>& lane, platform::Vec2 at,
                  platform::Vec2 d) const;

  enum class Phase { wait, shift, drive, settle, park, retry, done };

  // Fingers on the controls.
  struct Finger {
    int id = 0;
    bool down = false;
    platform::Vec2 at{0.0f};
  };
  void Set_Finger(Finger& f, bool down, platform::Vec2 pixels);
  void Release_All();

  // The command line asked for the autopilot, or this drive is a demo.
  bool At_The_Wheel();
  bool Setup();
  void Step();
  // Backs off a place that did not turn green and comes in again.
  void Retry(const Vexa_Park_Place& place);
  void Drive_Leg(float dt);
  void Steer(float steer);
  void Pedals(float target_kmh, float speed_kmh, bool hard_stop);
  void Tap_Lever(int gear);
  int Lever_Gear() const;
  float Speed_Kmh() const;
  platform::Vec2 Rear_Axle() const;
  platform::Vec2 Facing() const;
  void Enter(Phase p, const std::string& why);
  // Metres of free road along the leg from the car's leading end (its front,
  // or its back when backing) to the nearest traffic car or walker in its
  // way, or infinity when the way is clear.
  float Free_Road(const Leg& leg) const;

  platform::Ref<Vexa_SceneManager> manager_;
  platform::Ref<Vexa_CarControllerV3> car_;
  // The level's traffic cars and walkers, found once at the start.
  std::vector<platform::Ref<platform::SceneObject>> movers_;
  float car_half_length_ = 2.3f;
  std::vector<Leg> legs_;
  std::size_t leg_ = 0;
  float progress_ = 0.0f;  // metres along the current leg's path
  Phase phase_ = Phase::wait;
  float phase_time_ = 0.0f;
  int wanted_gear_ = 0;
  int retries_ = 0;
  float wheelbase_ = 2.6f;
  std::uint64_t last_frame_ = 0;
  Finger gas_{9101}, brake_{9102}, left_{9103}, right_{9104}, wheel_{9105}, lever_{9106};
  float wheel_finger_angle_ = 0.0f;  // degrees clockwise from the top of the wheel
  int lever_tap_frames_ = 0;
};
