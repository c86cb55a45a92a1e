#include "controls/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "controls/Vexa_CarControllerV3.h"
#include "controls/Vexa_Gear.h"
#include "controls/Vexa_Ray.h"
#include "controls/Vexa_UIDashboardDisplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Ground.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Polyline.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider.h"
#include "platform/traffic/Pedestrian.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicle/DrivingButton.h"
#include "platform/vehicle/SteeringWheelControl.h"
#include "platform/vehicle/VehicleSettings.h"
#include "session/Vexa_Park_Place.h"
#include "session/Vexa_SceneManager.h"

CURBSIDE_COMPONENT(Autopilot);

using platform::Vec2;

void Autopilot::fields(platform::FieldList<Autopilot>& f) {
  f.add("cruise_kmh", &Autopilot::cruise_kmh);
  f.add("corner_kmh", &Autopilot::corner_kmh);
  f.add("lot_kmh", &Autopilot::lot_kmh);
  f.add("manoeuvre_kmh", &Autopilot::manoeuvre_kmh);
  f.add("look_ahead", &Autopilot::look_ahead);
  f.add("reverse_look_ahead", &Autopilot::reverse_look_ahead);
  f.add("slot_bias", &Autopilot::slot_bias);
  f.add("lane_offset", &Autopilot::lane_offset);
  f.add("bay_turn_radius", &Autopilot::bay_turn_radius);
  f.add("slot_turn_radius", &Autopilot::slot_turn_radius);
  f.add("back_in_radius", &Autopilot::back_in_radius);
  f.add("bay_straight", &Autopilot::bay_straight);
  f.add("tight_bay_straight", &Autopilot::tight_bay_straight);
  f.add("tight_bay_width", &Autopilot::tight_bay_width);
  f.add("back_in_straight", &Autopilot::back_in_straight);
  f.add("turn_round_radius", &Autopilot::turn_round_radius);
  f.add("turn_round_offset", &Autopilot::turn_round_offset);
  f.add("give_way_gap", &Autopilot::give_way_gap);
  f.add("max_retries", &Autopilot::max_retries);
}

namespace {

constexpr float Kmh = 3.6f;
constexpr float Pi = std::numbers::pi_v<float>;
// Gear types of the lever.
constexpr int D = Vexa_Gear::Gear_D, P = Vexa_Gear::Gear_P, R = Vexa_Gear::Gear_R;

using platform::angle_to;
using platform::cross;
using platform::on_ground;
using platform::right_of;
using platform::unit_or_forward;

void arc(std::vector<Vec2>& out, Vec2 centre, Vec2 from_centre_start, Vec2 toward, float radius, float turn, int n) {
  for (int k = 1; k <= n; ++k) {
    const float phi = turn * static_cast<float>(k) / static_cast<float>(n);
    out.push_back(centre + radius * (from_centre_start * std::cos(phi) + toward * std::sin(phi)));
  }
}

float path_length(const std::vector<Vec2>& p) { return platform::Polyline(p).length(); }

}  // namespace

// --- The plan ---------------------------------------------------------------------

std::vector<Autopilot::Leg> Autopilot::Plan(Vec2 rear, Vec2 facing, float wheelbase, bool starts_in_reverse,
                                            const std::vector<Vec2>& route_in, const std::vector<int>& directions,
                                            Vec2 place, Vec2 place_forward, Vec2 place_size) const {
  std::vector<Leg> legs;
  const float place_length = place_size.y;
  facing = unit_or_forward(facing);
  Vec2 f = unit_or_forward(place_forward);
  // The route's last point lies on the place; the approach below replaces it.
  std::vector<Vec2> route;
  std::vector<int> dirs;
  for (std::size_t i = 0; i < route_in.size(); ++i)
    if (glm::distance(route_in[i], place) > 4.0f) {
      route.push_back(route_in[i]);
      dirs.push_back(i < directions.size() ? directions[i] : 0);
    }

  Vec2 pos = rear, dir = facing;
  std::size_t first = 0;
  // A car that starts in R backs out first only when its way lies behind it;
  // otherwise the lever goes to D and it drives on.
  const Vec2 way = route.empty() ? place : route[0];
  if (starts_in_reverse && glm::dot(way - rear, facing) < 0.0f) {
    // Back out of the bay: straight until the nose is clear, then a quarter
    // turn that leaves the car facing the way on.
    const Vec2 next = route.size() > 1 ? route[1] : (route.empty() ? place : route[0]);
    const Vec2 r = right_of(facing);
    const Vec2 g = glm::dot(next - rear, r) >= 0.0f ? r : -r;
    const Vec2 m = -facing;
    const float radius = 6.0f;
    Leg out;
    out.name = "back out";
    out.reverse = true;
    out.cruise_kmh = manoeuvre_kmh;
    out.path = {rear, rear + m * 3.0f};
    const Vec2 centre = out.path.back() - g * radius;
    arc(out.path, centre, g, m, radius, Pi / 2, 12);
    pos = out.path.back();
    out.path.push_back(pos - g * 3.0f);
    legs.push_back(out);
    dir = g;
    if (!route.empty() && !dirs.empty() && dirs[0] == 6) first = 1;
  }

  // Where the route ends and how the car gets into the place from there: a
  // route whose last point says reverse (6) backs into a bay.
  // That last point only says where to: it stands in the aisle past the bay,
  // and the approach below drives there from the point before.
  const bool back_in = route.size() > first && dirs.back() == Reverse_Direction;
  Vec2 along_aisle{0.0f};
  if (back_in) {
    const Vec2 to = route.back();
    route.pop_back();
    dirs.pop_back();
    const Vec2 from = route.size() > first ? route.back() : pos;
    along_aisle = unit_or_forward((to - from) - f * glm::dot(to - from, f));
  }
  const Vec2 last = route.size() > first ? route.back() : pos;
  const Vec2 v = place - last;
  const bool slot = !back_in && std::abs(glm::dot(unit_or_forward(v), f)) > 0.7f;
  if (slot && glm::dot(v, f) < 0.0f) f = -f;
  // The rear axle when parked: half a wheelbase behind the centre, deeper in
  // the bay when the car backed in.
  const Vec2 target = place + f * (back_in ? wheelbase / 2.0f : -wheelbase / 2.0f);

  std::vector<Vec2> approach;
  Vec2 a{0.0f};
  if (!slot) a = back_in ? along_aisle : unit_or_forward(v - f * glm::dot(v, f));
  if (back_in) {
    // Along the aisle past the bay, then back in with a quarter turn that
    // ends short of its mouth, straight in from there.
    const float radius = back_in_radius;
    const Vec2 arc_end = place - f * (place_length / 2.0f + back_in_straight);
    const Vec2 arc_start = arc_end + a * radius - f * radius;
    approach = {arc_start - a * 14.0f, arc_start + a * 2.0f};
  } else if (!slot) {
    const float radius = bay_turn_radius;
    const float straight = place_size.x <= tight_bay_width + 0.01f ? tight_bay_straight : bay_straight;
    const Vec2 turn_end = place - f * (place_length / 2.0f + straight);
    const Vec2 turn_start = turn_end - f * radius - a * radius;
    approach = {turn_start - a * 6.0f, turn_start};
    arc(approach, turn_end - a * radius, -f, a, radius, Pi / 2, 14);
  }
  const Vec2 after_route = slot ? place : approach.front();

  // The route in the right-hand lane: each corner moved right of both
  // streets that meet there. A U-turn (5) ends the stretch driven so far
  // with a three-point turn, and the next stretch drives on from there.
  std::vector<Vec2> centre_line{pos};
  std::vector<int> centre_dirs{0};
  for (std::size_t i = first; i < route.size(); ++i) {
    centre_line.push_back(route[i]);
    centre_dirs.push_back(dirs[i]);
  }
  std::vector<Vec2> lane{pos};
  for (std::size_t i = 1; i < centre_line.size(); ++i) {
    const Vec2 p = centre_line[i];
    const Vec2 next = i + 1 < centre_line.size() ? centre_line[i + 1] : after_route;
    if (centre_dirs[i] == U_Turn_Direction) {
      Turn_Round(legs, lane, p, unit_or_forward(p - centre_line[i - 1]));
      continue;
    }
    const Vec2 n_in = right_of(unit_or_forward(p - centre_line[i - 1])), n_out = right_of(unit_or_forward(next - p));
    const float miter = 1.0f + glm::dot(n_in, n_out);
    lane.push_back(p + (n_in + n_out) * (lane_offset / std::max(0.3f, miter)));
  }

  Leg drive;
  drive.name = "route";
  drive.cruise_kmh = cruise_kmh;
  drive.path = lane;
  if (back_in) {
    const float lot_from = path_length(drive.path);
    drive.path.insert(drive.path.end(), approach.begin(), approach.end());
    drive.limits = {{lot_from - 10.0f, lot_kmh}, {path_length(drive.path) - 10.0f, manoeuvre_kmh + 2.0f}};
    const Vec2 stop = approach.back();
    drive.path.push_back(stop + a * 4.0f);
    legs.push_back(drive);

    Leg back;
    back.name = "back in";
    back.reverse = true;
    back.cruise_kmh = manoeuvre_kmh;
    const Vec2 arc_start = stop - a * 2.0f;
    back.path = {stop, arc_start};
    arc(back.path, arc_start + f * back_in_radius, -f, -a, back_in_radius, Pi / 2, 14);
    back.path.push_back(target);
    back.path.push_back(target + f * 3.0f);
    legs.push_back(back);
    return legs;
  }
  if (!slot) {
    const float lot_from = path_length(drive.path);
    drive.path.insert(drive.path.end(), approach.begin(), approach.end());
    const float turn_from = path_length(drive.path) - glm::distance(approach[1], approach.back()) * 1.2f;
    drive.path.push_back(target);
    drive.limits = {{lot_from - 10.0f, lot_kmh}, {turn_from, manoeuvre_kmh + 2.0f},
                    {path_length(drive.path) - 3.0f, manoeuvre_kmh}};
    drive.path.push_back(target + f * 4.0f);
    legs.push_back(drive);
    return legs;
  }

  // A slot along the street: stop beside it, back in with an S of two arcs.
  // Pursuit cuts an S short, so it aims a little deeper into the slot.
  const Vec2 r = right_of(f);
  const Vec2 parked = target + r * slot_bias;
  const float d = std::max(0.5f, glm::dot(parked - lane.back(), r));
  const float radius = std::max(slot_turn_radius, d / 2.0f + 0.1f);
  const float theta = std::acos(std::clamp(1.0f - d / (2.0f * radius), -1.0f, 1.0f));
  const float dx = 2.0f * radius * std::sin(theta);
  const Vec2 start = parked + f * dx - r * d;
  drive.path.push_back(start);
  drive.limits = {{path_length(drive.path) - 30.0f, lot_kmh}, {path_length(drive.path) - 8.0f, manoeuvre_kmh + 2.0f}};
  drive.path.push_back(start + f * 4.0f);
  legs.push_back(drive);

  Leg back;
  back.name = "back in";
  back.reverse = true;
  back.cruise_kmh = manoeuvre_kmh;
  const Vec2 m = -f;
  back.path = {start};
  arc(back.path, start + r * radius, -r, m, radius, theta, 10);
  // The second arc is the first turned half round about their meeting point.
  const Vec2 mid = back.path.back();
  for (int k = 9; k >= 0; --k) back.path.push_back(2.0f * mid - back.path[static_cast<std::size_t>(k)]);
  back.path.push_back(parked + m * 3.0f);
  legs.push_back(back);
  return legs;
}

void Autopilot::Turn_Round(std::vector<Leg>& legs, std::vector<Vec2>& lane, Vec2 at, Vec2 d) const {
  // A three-point turn where the street ends, to the left: forward across
  // to the far lane, back toward the near kerb, forward into the far lane
  // the other way. It needs the near parking strip free and room ahead.
  const Vec2 r = right_of(d), n = -r;
  const float radius = turn_round_radius;
  const Vec2 start = at + r * turn_round_offset;
  auto heading = [&](float degrees) {
    const float t = glm::radians(degrees);
    return d * std::cos(t) + n * std::sin(t);
  };
  constexpr float across = 75.0f, back_turn = 45.0f;

  Leg in = {};
  in.name = "to the turn";
  in.cruise_kmh = cruise_kmh;
  in.path = lane;
  in.path.push_back(start - d * 20.0f + r * lane_offset);
  in.path.push_back(start);
  in.limits = {{path_length(in.path) - 25.0f, lot_kmh}, {path_length(in.path) - 6.0f, manoeuvre_kmh + 2.0f}};
  in.path.push_back(start + d * 4.0f);
  legs.push_back(in);

  Leg one;
  one.name = "turn across";
  one.cruise_kmh = manoeuvre_kmh;
  one.path = {start};
  arc(one.path, start + n * radius, -n, d, radius, glm::radians(across), 10);
  const Vec2 p1 = one.path.back();
  one.path.push_back(p1 + heading(across) * 3.0f);
  legs.push_back(one);

  Leg two;
  two.name = "turn back";
  two.reverse = true;
  two.cruise_kmh = manoeuvre_kmh;
  two.path = {p1};
  const Vec2 h1 = heading(across);
  arc(two.path, p1 + right_of(h1) * radius, -right_of(h1), -h1, radius, glm::radians(back_turn), 8);
  const Vec2 p2 = two.path.back();
  const Vec2 h2 = heading(across + back_turn);
  two.path.push_back(p2 - h2 * 3.0f);
  legs.push_back(two);

  // The next stretch sets off with the last third of the turn and comes
  // into the right-hand lane of the way back.
  lane = {p2};
  arc(lane, p2 - right_of(h2) * radius, right_of(h2), h2, radius, glm::radians(180.0f - across - back_turn), 8);
  lane.push_back(at - d * 10.0f + n * lane_offset);
}

// --- Reading the car -----------------------------------------------------------------

float Autopilot::Speed_Kmh() const { return car_ ? car_->speed_kmh() : 0.0f; }

Vec2 Autopilot::Facing() const { return unit_or_forward(on_ground(car_->transform().forward())); }

Vec2 Autopilot::Rear_Axle() const { return on_ground(car_->transform().position()) - Facing() * (wheelbase_ / 2.0f); }

int Autopilot::Lever_Gear() const { return car_ ? car_->Gear_Type : P; }

// --- Fingers ------------------------------------------------------------------------------

void Autopilot::Set_Finger(Finger& f, bool down, Vec2 pixels) {
  auto& input = engine().input();
  if (down && !f.down) {
    input.touch_down(f.id, pixels);
  } else if (down && f.down && glm::distance(pixels, f.at) > 0.01f) {
    input.touch_move(f.id, pixels);
  } else if (!down && f.down) {
    input.touch_up(f.id, f.at);
  }
  f.down = down;
  if (down) f.at = pixels;
}

void Autopilot::on_disable() { Release_All(); }

void Autopilot::Release_All() {
  for (Finger* f : {&gas_, &brake_, &left_, &right_, &wheel_, &lever_}) Set_Finger(*f, false, f->at);
}

namespace {
Vec2 centre_of(const platform::Ref<platform::SceneObject>& o) {
  return o ? platform::UiRect::of(*o).screen_center() : Vec2(-1000.0f);
}
}  // namespace

void Autopilot::Pedals(float target_kmh, float speed_kmh, bool hard_stop) {
  auto* hud = manager_->activePlayerCanvas.get();
  if (!hud) return;
  bool gas = false, brake = false;
  if (hard_stop) brake = true;
  else if (speed_kmh > target_kmh + 2.5f) brake = true;
  else if (speed_kmh < target_kmh) gas = true;
  Set_Finger(gas_, gas, centre_of(hud->Gas));
  Set_Finger(brake_, brake, centre_of(hud->Brake));
}

void Autopilot::Steer(float steer) {
  auto* hud = manager_->activePlayerCanvas.get();
  if (!hud) return;
  // The car answers the controls through the player's sensitivity: ask for
  // the input that gives this steering.
  steer = platform::VehicleSettings::steer_for_response(
      std::clamp(steer, -1.0f, 1.0f), platform::VehicleSettings::of(engine()).steering_sensitivity);
  platform::SceneObject* wheel_obj = hud->SteeringWheel.get();
  auto* wheel = wheel_obj && wheel_obj->active_in_hierarchy() ? wheel_obj->get_component<platform::SteeringWheelControl>()
                                                              : nullptr;
  if (wheel) {
    Set_Finger(left_, false, left_.at);
    Set_Finger(right_, false, right_.at);
    const platform::Rect box = platform::UiRect::of(*wheel_obj).screen_rect();
    const Vec2 centre = box.center();
    const float radius = 0.32f * std::min(box.size().x, box.size().y);
    // Turn the finger round the centre by what the wheel still lacks.
    const float lack = steer * wheel->max_angle - wheel->angle;
    if (!wheel_.down) wheel_finger_angle_ = 0.0f;
    else wheel_finger_angle_ += std::clamp(lack, -18.0f, 18.0f);
    const float a = glm::radians(wheel_finger_angle_);
    Set_Finger(wheel_, true, centre + radius * Vec2(std::sin(a), std::cos(a)));
    return;
  }
  Set_Finger(wheel_, false, wheel_.at);
  // The arrows ramp their values up while held and down once let go.
  auto value = [](const platform::Ref<platform::SceneObject>& o) {
    auto* b = o ? o->get_component<platform::DrivingButton>() : nullptr;
    return b ? b->value : 0.0f;
  };
  const float now = value(hud->Right) - value(hud->Left);
  bool hold_right = false, hold_left = false;
  if (steer > now + 0.04f) hold_right = true;
  else if (steer < now - 0.04f) hold_left = true;
  else if (std::abs(steer) > 0.05f) (steer > 0 ? hold_right : hold_left) = true;
  Set_Finger(right_, hold_right, centre_of(hud->Right));
  Set_Finger(left_, hold_left, centre_of(hud->Left));
}

void Autopilot::Tap_Lever(int gear) {
  platform::SceneObject* canvas = manager_->Canvas.get();
  auto rays = canvas ? canvas->get_components_in_children<Vexa_Ray>() : std::vector<Vexa_Ray*>{};
  if (rays.empty()) return;
  Vexa_Ray& ray = *rays.front();
  const platform::Canvas* c = platform::Canvas::of(ray.object());
  const float scale = c ? c->scale_factor() : 1.0f;
  const float zone = gear == D ? ray.D_Pos : gear == P ? ray.P_Pos : ray.R_Pos;
  const platform::Rect area = platform::UiRect::of(ray.object()).screen_rect();
  // Left part of the track: the lever's knob never covers it.
  const Vec2 at(area.min.x + area.size().x * 0.15f, zone * scale);
  Set_Finger(lever_, true, at);
  lever_tap_frames_ = 1;
}

// --- The drive ---------------------------------------------------------------------------------

void Autopilot::Enter(Phase p, const std::string& why) {
  phase_ = p;
  phase_time_ = 0.0f;
  platform::Trace::emit("autopilot", {{"phase", why}, {"leg", static_cast<int>(leg_)}});
}

bool Autopilot::Setup() {
  if (!manager_) manager_ = scene().find_component<Vexa_SceneManager>();
  if (!manager_) return false;
  car_ = manager_->activePlayerVehicle;
  Vexa_Park_Place* place = manager_->Active_Park_Place.get();
  if (!car_ || !place || !car_->is_Gear_Set || !manager_->activePlayerCanvas) return false;
  if (manager_->Current_level_Park_Place_Turn_Points.empty()) return false;
  wheelbase_ = car_->Wheelbase();
  if (auto* body = car_->get_component<platform::Collider>())
    car_half_length_ = body->size.z * car_->transform().lossy_scale().z / 2.0f;
  movers_.clear();
  for (auto* t : scene().find_components<platform::TrafficCar>()) movers_.emplace_back(&t->object());
  for (auto* w : scene().find_components<platform::Pedestrian>()) movers_.emplace_back(&w->object());
  std::vector<Vec2> route;
  std::vector<int> dirs;
  for (const auto& p : manager_->Current_level_Park_Place_Turn_Points) route.push_back(on_ground(p));
  for (const auto& o : manager_->Park_Place_Turn_Points_Container)
    dirs.push_back(o ? Vexa_SceneManager::Direction_Of(o->name()) : 0);
  Vec2 size{3.0f, 6.0f};
  if (auto* box = place->get_component<platform::Collider>()) {
    const platform::Vec3 scale = place->transform().lossy_scale();
    size = {box->size.x * scale.x, box->size.z * scale.z};
  }
  legs_ = Plan(Rear_Axle(), Facing(), wheelbase_, car_->Gear_Type == R, route, dirs, on_ground(place->transform().position()),
               on_ground(place->transform().forward()), size);
  leg_ = 0;
  progress_ = 0.0f;
  return !legs_.empty();
}

bool Autopilot::At_The_Wheel() {
  if (engine().launch_options().autopilot) return true;
  if (!manager_) manager_ = scene().find_component<Vexa_SceneManager>();
  return manager_ && manager_->is_Demo;
}

void Autopilot::on_physics_step() {
  if (!At_The_Wheel()) return;
  const auto& time = engine().time();
  // Once a frame, at its first physics step: the fingers set here reach the
  // UI in this frame's input step.
  if (time.frame == last_frame_) return;
  last_frame_ = time.frame;
  if (lever_tap_frames_ > 0 && --lever_tap_frames_ == 0) Set_Finger(lever_, false, lever_.at);
  phase_time_ += time.dt;
  Step();
}

void Autopilot::Step() {
  if (phase_ == Phase::wait) {
    if (Setup()) {
      wanted_gear_ = legs_.front().reverse ? R : D;
      Enter(Phase::shift, "start");
    }
    return;
  }
  if (!manager_ || !car_ || phase_ == Phase::done) return;
  if (manager_->LooseCanvas && manager_->LooseCanvas->active_in_hierarchy()) {
    Release_All();
    Enter(Phase::done, "lost");
    return;
  }
  const float speed = Speed_Kmh();
  switch (phase_) {
    case Phase::shift:
      // Stand still, then move the lever; drive once the car has taken it.
      Steer(0.0f);
      Pedals(0.0f, speed, true);
      if (Lever_Gear() == wanted_gear_) {
        if (phase_time_ > 0.3f) {
          Pedals(0.0f, speed, false);
          progress_ = 0.0f;
          Enter(Phase::drive, legs_[leg_].name);
        }
      } else if (speed < 0.5f && lever_tap_frames_ == 0 && !lever_.down && phase_time_ > 0.2f) {
        Tap_Lever(wanted_gear_);
        phase_time_ = 0.0f;
      }
      return;
    case Phase::drive:
      Drive_Leg(engine().time().dt);
      return;
    case Phase::settle:
      Steer(0.0f);
      Pedals(0.0f, speed, true);
      if (speed < 0.3f && phase_time_ > 0.4f) {
        if (leg_ + 1 < legs_.size()) {
          ++leg_;
          wanted_gear_ = legs_[leg_].reverse ? R : D;
          Enter(Phase::shift, "next leg");
        } else {
          Enter(Phase::park, "park");
        }
      }
      return;
    case Phase::park: {
      Steer(0.0f);
      Pedals(0.0f, speed, true);
      if (Lever_Gear() != P) {
        if (lever_tap_frames_ == 0 && !lever_.down && phase_time_ > 0.2f) {
          Tap_Lever(P);
          phase_time_ = 0.0f;
        }
        return;
      }
      Pedals(0.0f, speed, false);
      // In P the place's own check wins the level; if it does not turn
      // green, back off and come in again.
      Vexa_Park_Place* place = manager_->Active_Park_Place.get();
      if (place && !place->Is_Green() && phase_time_ > 1.0f) {
        if (retries_ >= max_retries) {
          Release_All();
          Enter(Phase::done, "gave up");
          return;
        }
        ++retries_;
        // Back 3 m along the car, then in again along the place's axis.
        const Vec2 f = unit_or_forward(on_ground(place->transform().forward()));
        const Vec2 facing = Facing();
        const Vec2 along = glm::dot(facing, f) >= 0.0f ? f : -f;
        const Vec2 target = on_ground(place->transform().position()) - along * (wheelbase_ / 2.0f);
        const Vec2 rear = Rear_Axle();
        // After backing into a slot there is little room behind: pull
        // forward a little and back in again instead.
        const bool backed_in = legs_[leg_].reverse;
        const float room = backed_in ? 1.2f : 3.0f;
        const Vec2 away = backed_in ? facing : -facing;
        Leg out, in;
        out.name = "retry out";
        out.reverse = !backed_in;
        out.cruise_kmh = manoeuvre_kmh;
        out.path = {rear, rear + away * room, rear + away * (room + 3.0f)};
        in.name = "retry in";
        in.reverse = backed_in;
        in.cruise_kmh = manoeuvre_kmh;
        const Vec2 into = backed_in ? -along : along;
        in.path = {rear + away * room, target - into * 1.0f, target, target + into * 3.0f};
        legs_.push_back(out);
        legs_.push_back(in);
        leg_ = legs_.size() - 2;
        wanted_gear_ = out.reverse ? R : D;
        Enter(Phase::shift, "retry");
      }
      return;
    }
    default:
      return;
  }
}

void Autopilot::Drive_Leg(float) {
  const Leg& leg = legs_[leg_];
  const bool reverse = leg.reverse;
  const Vec2 facing = Facing();
  const Vec2 motion = reverse ? -facing : facing;
  const Vec2 p = Rear_Axle();
  const float speed = Speed_Kmh();
  // Progress only goes on: the nearest point from a little behind the last one.
  const platform::Polyline line(leg.path);
  progress_ = std::max(line.nearest(p, progress_, 0.5f, std::numeric_limits<float>::infinity()), progress_);
  // The leg ends where its path ends, less the look-ahead extension.
  const float total = line.length();
  const float stop_at = total - glm::distance(leg.path[leg.path.size() - 2], leg.path.back());
  const float remaining = stop_at - progress_;

  // Pure pursuit: steer for the point `ahead` metres on along the path.
  const float ahead = (reverse ? reverse_look_ahead : look_ahead) + speed / Kmh * 0.35f;
  const Vec2 aim = line.point_at(std::min(progress_ + ahead, total));
  const Vec2 to = aim - p;
  const float dist = std::max(0.5f, glm::length(to));
  const float alpha = angle_to(motion, to);
  const float curvature = 2.0f * std::sin(alpha) / dist;
  float wheel_angle = glm::degrees(std::atan(curvature * wheelbase_));
  if (reverse) wheel_angle = -wheel_angle;
  const float limit = std::max(1.0f, car_->steer_limit());
  Steer(wheel_angle / limit);

  // Speed: the leg's cruise, its limits from where they start, slower before
  // sharp corners ahead, and a braking curve to the stop.
  float target = leg.cruise_kmh;
  for (const auto& [from, kmh] : leg.limits)
    if (progress_ >= from) target = std::min(target, kmh);
  float s = 0.0f;
  for (std::size_t i = 1; i + 1 < leg.path.size(); ++i) {
    s += glm::distance(leg.path[i - 1], leg.path[i]);
    if (s < progress_) continue;
    if (s - progress_ > 50.0f) break;
    const Vec2 in = unit_or_forward(leg.path[i] - leg.path[i - 1]);
    const float turn = std::abs(angle_to(in, unit_or_forward(leg.path[i + 1] - leg.path[i])));
    if (turn > 0.4f) target = std::min(target, corner_kmh + std::sqrt(2.0f * 1.6f * (s - progress_)) * Kmh);
  }
  if (leg.stop_at_end) target = std::min(target, std::sqrt(2.0f * 1.2f * std::max(0.0f, remaining - 0.2f)) * Kmh + 1.5f);
  // Give way: a braking curve that ends give_way_gap short of what is ahead.
  const float free = Free_Road(leg) - give_way_gap;
  const bool blocked = free < 0.5f;
  if (free < 40.0f) target = std::min(target, std::sqrt(2.0f * 2.0f * std::max(0.0f, free)) * Kmh);
  const bool arrived = leg.stop_at_end && remaining < 0.25f;
  Pedals(blocked ? 0.0f : target, speed, arrived || blocked);
  if (arrived) Enter(Phase::settle, "arrived");
}

float Autopilot::Free_Road(const Leg& leg) const {
  float nearest = std::numeric_limits<float>::infinity();
  if (!car_) return nearest;
  // The corridor along the way the car is about to drive, from its leading
  // end (its front, or its back when backing) up to 40 m on or to where the
  // leg stops: the car's own width plus a margin each side for cars, wider
  // for walkers, so the car stops before a walker steps into its way (a
  // walker waits for a car right in front of it) and a walker round a
  // corner is seen before the car turns into the walker's way.
  constexpr float car_corridor = 2.0f, walker_corridor = 4.0f, range = 40.0f;
  const platform::Polyline line(leg.path);
  const float lead = leg.reverse ? car_half_length_ - wheelbase_ / 2.0f : car_half_length_ + wheelbase_ / 2.0f;
  float stop_at = line.length();
  if (leg.stop_at_end && leg.path.size() >= 2)
    stop_at -= glm::distance(leg.path[leg.path.size() - 2], leg.path.back());
  const float from = progress_ + lead - 2.0f * car_half_length_;
  const float to = std::min(progress_ + lead + range, stop_at + lead + give_way_gap);
  if (to <= from) return nearest;
  for (const auto& m : movers_) {
    if (!m || !m->active_in_hierarchy()) continue;
    const Vec2 at = on_ground(m->transform().position());
    const float s = line.nearest(at, (from + to) / 2.0f, (to - from) / 2.0f, (to - from) / 2.0f);
    if (s < from || s > to) continue;
    const bool is_car = m->get_component<platform::TrafficCar>() != nullptr;
    if (glm::distance(line.point_at(s), at) > (is_car ? car_corridor : walker_corridor)) continue;
    // Its own extent along the way: a traffic car's half length along its
    // heading and half width across it, or a walker's step.
    float extent = 0.4f;
    if (is_car) {
      const Vec2 way = unit_or_forward(line.point_at(s + 0.5f) - line.point_at(s - 0.5f));
      const Vec2 heading = unit_or_forward(on_ground(m->transform().forward()));
      extent = 2.2f * std::abs(glm::dot(heading, way)) + 0.9f * std::abs(cross(heading, way));
    }
    nearest = std::min(nearest, std::max(0.0f, s - progress_ - lead - extent));
  }
  return nearest;
}
