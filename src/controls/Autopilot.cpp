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
#include "session/Turn_Direction.h"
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

// Appends n points and leaves out the start, which the caller's path already ends with.
// from_centre_start and toward must be perpendicular unit vectors; the arc runs from the first
// towards the second.
void arc(std::vector<Vec2>& out, Vec2 centre, Vec2 from_centre_start, Vec2 toward, float radius, float turn, int n) {
  for (int k = 1; k <= n; ++k) {
    const float phi = turn * static_cast<float>(k) / static_cast<float>(n);
    out.push_back(centre + radius * (from_centre_start * std::cos(phi) + toward * std::sin(phi)));
  }
}

float path_length(const std::vector<Vec2>& p) { return platform::Polyline(p).length(); }

}  // namespace

// --- The plan ---------------------------------------------------------------------

namespace {

// Tuning of the paths, in metres unless said otherwise.
// A route point this near the place's centre is the place itself.
constexpr float On_Place = 4.0f;
// Each path goes on a little past its stop, for pursuit to aim at: a leg
// along the streets by this much, a manoeuvre by the second.
constexpr float Route_Run_On = 4.0f, Manoeuvre_Run_On = 3.0f;
// Backing out of a bay: straight until the nose is clear, then a quarter
// turn of this radius in this many steps.
constexpr float Back_Out_Straight = 3.0f, Back_Out_Radius = 6.0f;
constexpr int Back_Out_Steps = 12;
// The place lies along the way in (the cosine of the angle between them)
// beyond this: a slot beside the street rather than a bay across it.
constexpr float Slot_Alignment = 0.7f;
// A corner's offset into the lane grows as the corner sharpens, up to a
// miter of this (1 + the cosine between the two streets' normals).
constexpr float Least_Miter = 0.3f;
// Into a bay nose first: straight along the aisle this far before the
// quarter turn, which takes this many steps.
constexpr float Bay_Run_In = 6.0f;
constexpr int Quarter_Turn_Steps = 14;
// Backing into a bay: along the aisle from this far short of the turn's
// start to this far past it, where it stops; slowing for the turn from this
// far before the stop.
constexpr float Back_In_Run_In = 14.0f, Back_In_Overshoot = 2.0f, Back_In_Slowdown = 10.0f;
// Speed limits near the place: lot speed from this far before the lot (or
// before a slot's start), a little over manoeuvring speed
// (Turn_Kmh_Over) through the turn in, and manoeuvring speed for the last
// metres.
constexpr float Lot_Slowdown = 10.0f, Slot_Lot_Slowdown = 30.0f, Slot_Turn_Slowdown = 8.0f;
constexpr float Turn_Kmh_Over = 2.0f, Last_Metres = 3.0f;
// The limit through a bay's turn starts this much of the turn's chord early.
constexpr float Turn_Slowdown_Share = 1.2f;
// The S into a slot: at least this far across, each arc at least this much
// over half that, each arc in this many steps.
constexpr float Slot_Least_Depth = 0.5f, Slot_Radius_Margin = 0.1f;
constexpr int Slot_Arc_Steps = 10;

}  // namespace

Autopilot::Leg Autopilot::Manoeuvre(std::string name, bool reverse) const {
  Leg leg;
  leg.name = std::move(name);
  leg.reverse = reverse;
  leg.cruise_kmh = manoeuvre_kmh;
  return leg;
}

Autopilot::Route Autopilot::Route_Short_Of(const std::vector<Vec2>& route_in,
                                           const std::vector<Turn_Direction>& directions, Vec2 place) {
  // The route's last point lies on the place; the way in replaces it.
  Route route;
  for (std::size_t i = 0; i < route_in.size(); ++i)
    if (glm::distance(route_in[i], place) > On_Place) {
      route.points.push_back(route_in[i]);
      route.dirs.push_back(i < directions.size() ? directions[i] : Turn_Direction::Ahead);
    }
  return route;
}

Autopilot::Leg Autopilot::Back_Out(Vec2 rear, Vec2 facing, Vec2 next) const {
  // Straight until the nose is clear, then a quarter turn that leaves the
  // car facing the way on.
  const Vec2 r = right_of(facing);
  const Vec2 g = glm::dot(next - rear, r) >= 0.0f ? r : -r;
  const Vec2 m = -facing;
  Leg out = Manoeuvre("back out", true);
  out.path = {rear, rear + m * Back_Out_Straight};
  const Vec2 centre = out.path.back() - g * Back_Out_Radius;
  arc(out.path, centre, g, m, Back_Out_Radius, Pi / 2, Back_Out_Steps);
  out.path.push_back(out.path.back() - g * Manoeuvre_Run_On);
  return out;
}

Autopilot::Way_In Autopilot::Way_Into(Route& route, std::size_t first, Vec2 pos, float wheelbase, Vec2 place,
                                      Vec2 place_forward, Vec2 place_size) const {
  Way_In w;
  w.f = unit_or_forward(place_forward);
  // A route whose last point says reverse backs into a bay. That last point
  // only says where to: it stands in the aisle past the bay, and the way in
  // drives there from the point before.
  w.back_in = route.points.size() > first && route.dirs.back() == Turn_Direction::Reverse;
  Vec2 along_aisle{0.0f};
  if (w.back_in) {
    const Vec2 to = route.points.back();
    route.points.pop_back();
    route.dirs.pop_back();
    const Vec2 from = route.points.size() > first ? route.points.back() : pos;
    along_aisle = unit_or_forward((to - from) - w.f * glm::dot(to - from, w.f));
  }
  const Vec2 last = route.points.size() > first ? route.points.back() : pos;
  const Vec2 v = place - last;
  w.slot = !w.back_in && std::abs(glm::dot(unit_or_forward(v), w.f)) > Slot_Alignment;
  if (w.slot && glm::dot(v, w.f) < 0.0f) w.f = -w.f;
  // The rear axle when parked: half a wheelbase behind the centre, deeper in
  // the bay when the car backed in.
  w.target = place + w.f * (w.back_in ? wheelbase / 2.0f : -wheelbase / 2.0f);
  if (w.slot) return w;

  w.a = w.back_in ? along_aisle : unit_or_forward(v - w.f * glm::dot(v, w.f));
  const float place_length = place_size.y;
  if (w.back_in) {
    // Along the aisle past the bay; the backing turn ends short of its
    // mouth, straight in from there.
    const Vec2 arc_end = place - w.f * (place_length / 2.0f + back_in_straight);
    const Vec2 arc_start = arc_end + w.a * back_in_radius - w.f * back_in_radius;
    w.approach = {arc_start - w.a * Back_In_Run_In, arc_start + w.a * Back_In_Overshoot};
  } else {
    const float radius = bay_turn_radius;
    const float straight = place_size.x <= tight_bay_width + 0.01f ? tight_bay_straight : bay_straight;
    const Vec2 turn_end = place - w.f * (place_length / 2.0f + straight);
    const Vec2 turn_start = turn_end - w.f * radius - w.a * radius;
    w.approach = {turn_start - w.a * Bay_Run_In, turn_start};
    arc(w.approach, turn_end - w.a * radius, -w.f, w.a, radius, Pi / 2, Quarter_Turn_Steps);
  }
  return w;
}

std::vector<Vec2> Autopilot::Lane(std::vector<Leg>& legs, const Route& route, std::size_t first, Vec2 pos,
                                  Vec2 after_route) const {
  // Each corner moved right of both streets that meet there. A U-turn ends
  // the stretch driven so far with a three-point turn, and the next stretch
  // drives on from there.
  std::vector<Vec2> centre_line{pos};
  std::vector<Turn_Direction> centre_dirs{Turn_Direction::Ahead};
  for (std::size_t i = first; i < route.points.size(); ++i) {
    centre_line.push_back(route.points[i]);
    centre_dirs.push_back(route.dirs[i]);
  }
  std::vector<Vec2> lane{pos};
  for (std::size_t i = 1; i < centre_line.size(); ++i) {
    const Vec2 p = centre_line[i];
    const Vec2 next = i + 1 < centre_line.size() ? centre_line[i + 1] : after_route;
    if (centre_dirs[i] == Turn_Direction::U_Turn) {
      Turn_Round(legs, lane, p, unit_or_forward(p - centre_line[i - 1]));
      continue;
    }
    const Vec2 n_in = right_of(unit_or_forward(p - centre_line[i - 1])), n_out = right_of(unit_or_forward(next - p));
    const float miter = 1.0f + glm::dot(n_in, n_out);
    lane.push_back(p + (n_in + n_out) * (lane_offset / std::max(Least_Miter, miter)));
  }
  return lane;
}

void Autopilot::Into_Bay(std::vector<Leg>& legs, Leg drive, const Way_In& w) const {
  const float lot_from = path_length(drive.path);
  drive.path.insert(drive.path.end(), w.approach.begin(), w.approach.end());
  const float turn_from = path_length(drive.path) - glm::distance(w.approach[1], w.approach.back()) * Turn_Slowdown_Share;
  drive.path.push_back(w.target);
  drive.limits = {{lot_from - Lot_Slowdown, lot_kmh},
                  {turn_from, manoeuvre_kmh + Turn_Kmh_Over},
                  {path_length(drive.path) - Last_Metres, manoeuvre_kmh}};
  drive.path.push_back(w.target + w.f * Route_Run_On);
  legs.push_back(drive);
}

void Autopilot::Back_Into_Bay(std::vector<Leg>& legs, Leg drive, const Way_In& w) const {
  const float lot_from = path_length(drive.path);
  drive.path.insert(drive.path.end(), w.approach.begin(), w.approach.end());
  drive.limits = {{lot_from - Lot_Slowdown, lot_kmh}, {path_length(drive.path) - Back_In_Slowdown, manoeuvre_kmh + Turn_Kmh_Over}};
  const Vec2 stop = w.approach.back();
  drive.path.push_back(stop + w.a * Route_Run_On);
  legs.push_back(drive);

  Leg back = Manoeuvre("back in", true);
  const Vec2 arc_start = stop - w.a * Back_In_Overshoot;
  back.path = {stop, arc_start};
  arc(back.path, arc_start + w.f * back_in_radius, -w.f, -w.a, back_in_radius, Pi / 2, Quarter_Turn_Steps);
  back.path.push_back(w.target);
  back.path.push_back(w.target + w.f * Manoeuvre_Run_On);
  legs.push_back(back);
}

void Autopilot::Into_Slot(std::vector<Leg>& legs, Leg drive, const Way_In& w) const {
  // Stop beside the slot, back in with an S of two arcs. Pursuit cuts an S
  // short, so it aims a little deeper into the slot.
  const Vec2 r = right_of(w.f);
  const Vec2 parked = w.target + r * slot_bias;
  const float d = std::max(Slot_Least_Depth, glm::dot(parked - drive.path.back(), r));
  const float radius = std::max(slot_turn_radius, d / 2.0f + Slot_Radius_Margin);
  const float theta = std::acos(std::clamp(1.0f - d / (2.0f * radius), -1.0f, 1.0f));
  const float dx = 2.0f * radius * std::sin(theta);
  const Vec2 start = parked + w.f * dx - r * d;
  drive.path.push_back(start);
  drive.limits = {{path_length(drive.path) - Slot_Lot_Slowdown, lot_kmh},
                  {path_length(drive.path) - Slot_Turn_Slowdown, manoeuvre_kmh + Turn_Kmh_Over}};
  drive.path.push_back(start + w.f * Route_Run_On);
  legs.push_back(drive);

  Leg back = Manoeuvre("back in", true);
  const Vec2 m = -w.f;
  back.path = {start};
  arc(back.path, start + r * radius, -r, m, radius, theta, Slot_Arc_Steps);
  // The second arc is the first turned half round about their meeting point.
  const Vec2 mid = back.path.back();
  for (int k = Slot_Arc_Steps - 1; k >= 0; --k) back.path.push_back(2.0f * mid - back.path[static_cast<std::size_t>(k)]);
  back.path.push_back(parked + m * Manoeuvre_Run_On);
  legs.push_back(back);
}

std::vector<Autopilot::Leg> Autopilot::Plan(Vec2 rear, Vec2 facing, float wheelbase, bool starts_in_reverse,
                                            const std::vector<Vec2>& route_in,
                                            const std::vector<Turn_Direction>& directions, Vec2 place,
                                            Vec2 place_forward, Vec2 place_size) const {
  std::vector<Leg> legs;
  facing = unit_or_forward(facing);
  Route route = Route_Short_Of(route_in, directions, place);

  // A car that starts in R backs out first only when its way lies behind it;
  // otherwise the lever goes to D and it drives on. A first point that says
  // reverse is the backing out itself.
  Vec2 pos = rear;
  std::size_t first = 0;
  const Vec2 way = route.points.empty() ? place : route.points[0];
  if (starts_in_reverse && glm::dot(way - rear, facing) < 0.0f) {
    const Vec2 next = route.points.size() > 1 ? route.points[1] : way;
    legs.push_back(Back_Out(rear, facing, next));
    pos = legs.back().path[legs.back().path.size() - 2];
    if (!route.points.empty() && route.dirs[0] == Turn_Direction::Reverse) first = 1;
  }

  const Way_In w = Way_Into(route, first, pos, wheelbase, place, place_forward, place_size);
  Leg drive;
  drive.name = "route";
  drive.cruise_kmh = cruise_kmh;
  drive.path = Lane(legs, route, first, pos, w.slot ? place : w.approach.front());
  if (w.back_in) Back_Into_Bay(legs, std::move(drive), w);
  else if (w.slot) Into_Slot(legs, std::move(drive), w);
  else Into_Bay(legs, std::move(drive), w);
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
  in.limits = {{path_length(in.path) - 25.0f, lot_kmh}, {path_length(in.path) - 6.0f, manoeuvre_kmh + Turn_Kmh_Over}};
  in.path.push_back(start + d * Route_Run_On);
  legs.push_back(in);

  Leg one = Manoeuvre("turn across", false);
  one.path = {start};
  arc(one.path, start + n * radius, -n, d, radius, glm::radians(across), 10);
  const Vec2 p1 = one.path.back();
  one.path.push_back(p1 + heading(across) * Manoeuvre_Run_On);
  legs.push_back(one);

  Leg two = Manoeuvre("turn back", true);
  two.path = {p1};
  const Vec2 h1 = heading(across);
  arc(two.path, p1 + right_of(h1) * radius, -right_of(h1), -h1, radius, glm::radians(back_turn), 8);
  const Vec2 p2 = two.path.back();
  const Vec2 h2 = heading(across + back_turn);
  two.path.push_back(p2 - h2 * Manoeuvre_Run_On);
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
  // A control that is not there gets a point far off the screen.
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
  // Phase times count from here, except that shift and park also reset them after a tap on the
  // lever.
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
  std::vector<Turn_Direction> dirs;
  for (const auto& p : manager_->Current_level_Park_Place_Turn_Points) route.push_back(on_ground(p));
  for (const auto& o : manager_->Park_Place_Turn_Points_Container)
    dirs.push_back(o ? Vexa_SceneManager::Direction_Of(o->name()) : Turn_Direction::Ahead);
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
        Retry(*place);
      }
      return;
    }
    default:
      return;
  }
}

void Autopilot::Retry(const Vexa_Park_Place& place) {
  ++retries_;
  // Back 3 m along the car, then in again along the place's axis.
  const Vec2 f = unit_or_forward(on_ground(place.transform().forward()));
  const Vec2 facing = Facing();
  const Vec2 along = glm::dot(facing, f) >= 0.0f ? f : -f;
  const Vec2 target = on_ground(place.transform().position()) - along * (wheelbase_ / 2.0f);
  const Vec2 rear = Rear_Axle();
  // After backing into a slot there is little room behind: pull
  // forward a little and back in again instead.
  const bool backed_in = legs_[leg_].reverse;
  const float room = backed_in ? 1.2f : 3.0f;
  const Vec2 away = backed_in ? facing : -facing;
  Leg out = Manoeuvre("retry out", !backed_in);
  out.path = {rear, rear + away * room, rear + away * (room + Manoeuvre_Run_On)};
  Leg in = Manoeuvre("retry in", backed_in);
  const Vec2 into = backed_in ? -along : along;
  in.path = {rear + away * room, target - into * 1.0f, target, target + into * Manoeuvre_Run_On};
  legs_.push_back(out);
  legs_.push_back(in);
  leg_ = legs_.size() - 2;
  wanted_gear_ = out.reverse ? R : D;
  Enter(Phase::shift, "retry");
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
