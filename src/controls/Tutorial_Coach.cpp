#include "controls/Tutorial_Coach.h"

#include <algorithm>
#include <cmath>

#include "controls/Vexa_CarControllerV3.h"
#include "controls/Vexa_Gear.h"
#include "platform/core/Engine.h"
#include "platform/core/Ground.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Trace.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleSettings.h"
#include "session/Vexa_Park_Place.h"
#include "session/Vexa_SceneManager.h"

CURBSIDE_COMPONENT(Tutorial_Coach);

using platform::Vec2;

void Tutorial_Coach::fields(platform::FieldList<Tutorial_Coach>& f) {
  f.add("Prompt_Text", &Tutorial_Coach::Prompt_Text);
  f.add("Hint_Text", &Tutorial_Coach::Hint_Text);
  f.add("Hint_Panel", &Tutorial_Coach::Hint_Panel);
}

namespace {

constexpr int D = Vexa_Gear::Gear_D, P = Vexa_Gear::Gear_P, R = Vexa_Gear::Gear_R;
constexpr float Kmh = 3.6f;
// A route point this close to the place is the place's own turn point.
constexpr float On_Place = 4.0f;
// A point that bends the way less than this is no corner.
constexpr float Corner_Degrees = 15.0f;
// The steering takes a moment to reach full lock, and the car goes on
// meanwhile: a turn is prompted this many seconds early.
constexpr float Turn_Lead_Seconds = 0.15f;
// A car turns a little wider than its wheels' angle says.
constexpr float Radius_Slack = 1.1f;
// How far ahead on its line the car is steered for.
constexpr float Look_Ahead = 9.0f;
// Braking from the prompt: a player's moment to react, and the car's slowing.
constexpr float Reaction_Seconds = 0.2f;
constexpr float Braking = 7.0f;  // m/s^2

using platform::cross;
using platform::on_ground;
using platform::right_of;
using platform::unit_or_forward;
// Signed angle from direction a to direction b in degrees, positive clockwise.
float degrees_to(Vec2 a, Vec2 b) { return glm::degrees(platform::angle_to(a, b)); }

struct Words {
  const char* id;
  const char* wheel;   // with the steering wheel
  const char* arrows;  // with the arrow buttons
};

// Prompts by step; the turns name their side.
const Words Say_Shift_To_D{"shift_to_d", "Tap D on the lever to drive forward", nullptr};
const Words Say_Hold_Gas{"hold_gas", "Hold the gas pedal to drive", nullptr};
const Words Say_Follow{"follow", "Follow the sign to the yellow box", nullptr};
const Words Say_Turn_Left{"turn_left", "Turn the wheel left now", "Hold the left arrow now"};
const Words Say_Turn_Right{"turn_right", "Turn the wheel right now", "Hold the right arrow now"};
const Words Say_Box_Left{"turn_left", "Turn left into the yellow box now", "Hold the left arrow: into the box"};
const Words Say_Box_Right{"turn_right", "Turn right into the yellow box now", "Hold the right arrow: into the box"};
const Words Say_Drive_In{"drive_in", "Drive on into the yellow box", nullptr};
const Words Say_Drive_In_From_R{"drive_in", "Tap D and drive on into the box", nullptr};
const Words Say_Brake{"brake", "Let go of the gas and brake", nullptr};
const Words Say_Back_Up{"back_up", "Too far: tap R and back up a little", nullptr};
const Words Say_Shift_To_P{"shift_to_p", "Tap P on the lever to park", nullptr};

struct Hint_Words {
  const char* id;
  const char* text;
};
const Hint_Words Hints_Said[] = {
    {"too_fast", "Too fast! Let go of the gas"},
    {"wrong_way", "Wrong way! Follow the sign"},
    {"steer_left", "Steer a little left"},
    {"steer_right", "Steer a little right"},
};

}  // namespace

// --- The way --------------------------------------------------------------------

std::vector<Tutorial_Coach::Corner> Tutorial_Coach::Way(Vec2 start, const std::vector<Vec2>& route_in, Vec2 place,
                                                        Vec2 place_axis) {
  std::vector<Vec2> points{start};
  for (const Vec2& p : route_in)
    if (glm::distance(p, place) > On_Place && glm::distance(p, points.back()) > 0.5f) points.push_back(p);
  // Along the aisle from the last point to where it meets the bay's axis,
  // then along the axis into the bay.
  const Vec2 last = points.back();
  const Vec2 axis = unit_or_forward(place_axis);
  const Vec2 v = place - last;
  const Vec2 across = v - axis * glm::dot(v, axis);
  if (glm::length(across) > 0.5f) points.push_back(last + across);
  points.push_back(place);

  std::vector<Corner> corners;
  for (std::size_t k = 1; k + 1 < points.size(); ++k) {
    const Vec2 in = unit_or_forward(points[k] - points[k - 1]);
    const Vec2 out = unit_or_forward(points[k + 1] - points[k]);
    if (std::abs(degrees_to(in, out)) < Corner_Degrees) continue;
    corners.push_back({points[k], in, out});
  }
  return corners;
}

// --- Frames --------------------------------------------------------------------

void Tutorial_Coach::on_first_frame() {
  manager_ = scene().find_component<Vexa_SceneManager>();
  if (!manager_ || !manager_->is_Tutorial) {
    object().set_active(false);
    return;
  }
  Show_Hints();
}

void Tutorial_Coach::on_frame() {
  if (!manager_ || !manager_->is_Tutorial) return;
  if (!planned_ && !Plan()) return;
  if (!car_) return;
  Coach();
  Hints(car_->speed_kmh());
}

bool Tutorial_Coach::Plan() {
  car_ = manager_->activePlayerVehicle;
  Vexa_Park_Place* place = manager_->Active_Park_Place.get();
  if (!car_ || !place) return false;
  std::vector<Vec2> route;
  for (const auto& p : manager_->Current_level_Park_Place_Turn_Points) route.push_back(on_ground(p));
  place_ = on_ground(place->transform().position());
  way_ = Way(on_ground(car_->transform().position()), route, place_, on_ground(place->transform().forward()));
  into_place_ = way_.empty() ? Facing() : way_.back().out;
  planned_ = true;
  Enter(Step::shift_to_d);
  return true;
}

// --- Prompts ----------------------------------------------------------------------

void Tutorial_Coach::Coach() {
  const Vexa_CarControllerV3& car = *car_;
  const float kmh = car.speed_kmh();
  switch (step_) {
    case Step::shift_to_d:
      if (car.Gear_Type == D) Enter(Step::hold_gas);
      break;
    case Step::hold_gas:
      if (car.Gear_Type == D && kmh > Moving_Kmh) Enter(corner_ < way_.size() ? Step::follow : Step::drive_in);
      break;
    case Step::follow:
      if (Turned_Early()) {
        // A player who took the corner before the prompt has done it.
        ++corner_;
        Enter(corner_ < way_.size() ? Step::follow : Step::drive_in);
      } else if (Turn_Due()) {
        Enter(Step::turn);
      }
      break;
    case Step::turn:
      if (std::abs(degrees_to(Facing(), way_[corner_].out)) < Turn_Done_Degrees) {
        ++corner_;
        Enter(corner_ < way_.size() ? Step::follow : Step::drive_in);
      }
      break;
    case Step::drive_in:
    case Step::back_up: {
      const bool reverse = step_ == Step::back_up;
      if (car.Gear_Type == (reverse ? R : D) && kmh > 1.0f &&
          To_Place_Centre(reverse) <= Stopping_Distance(kmh))
        Enter(Step::brake);
      break;
    }
    case Step::brake: {
      if (kmh > Stopped_Kmh) break;
      Vexa_Park_Place* place = manager_->Active_Park_Place.get();
      if (place && place->Is_Green()) Enter(Step::shift_to_p);
      else Enter(To_Place_Centre(false) > 0.0f ? Step::drive_in : Step::back_up);
      break;
    }
    case Step::shift_to_p:
      // Parked: the win scene takes over. A car that rolled out of the box
      // is told to stop in it again.
      if (car.Gear_Type != P && kmh > Stopped_Kmh) {
        Vexa_Park_Place* place = manager_->Active_Park_Place.get();
        if (place && !place->Is_Green()) Enter(Step::brake);
      }
      break;
  }
}

void Tutorial_Coach::Enter(Step s) {
  if (prompt_shown_)
    platform::Trace::emit("tutorial_prompt", {{"id", shown_prompt_}, {"shown", false}});
  step_ = s;
  shown_prompt_ = Prompt_Id();
  prompt_shown_ = true;
  const std::string words = Prompt_Words();
  if (auto* text = Prompt_Text.get()) text->set_text(words);
  platform::Trace::emit("tutorial_prompt", {{"id", shown_prompt_}, {"shown", true}, {"text", words}});
  nearest_goal_ = car_ ? glm::distance(on_ground(car_->transform().position()), Goal()) : 0.0f;
  Set_Hint(wrong_way, false);
}

std::string Tutorial_Coach::Prompt_Id() const {
  switch (step_) {
    case Step::shift_to_d: return Say_Shift_To_D.id;
    case Step::hold_gas: return Say_Hold_Gas.id;
    case Step::follow: return Say_Follow.id;
    case Step::turn: return Turn_Right() ? Say_Turn_Right.id : Say_Turn_Left.id;
    case Step::drive_in: return Say_Drive_In.id;
    case Step::brake: return Say_Brake.id;
    case Step::back_up: return Say_Back_Up.id;
    case Step::shift_to_p: return Say_Shift_To_P.id;
  }
  return "";
}

std::string Tutorial_Coach::Prompt_Words() const {
  auto say = [&](const Words& w) { return std::string(w.arrows && !Wheel_Layout() ? w.arrows : w.wheel); };
  switch (step_) {
    case Step::shift_to_d: return say(Say_Shift_To_D);
    case Step::hold_gas: return say(Say_Hold_Gas);
    case Step::follow: return say(Say_Follow);
    case Step::turn: {
      const bool last = corner_ + 1 == way_.size();
      if (Turn_Right()) return say(last ? Say_Box_Right : Say_Turn_Right);
      return say(last ? Say_Box_Left : Say_Turn_Left);
    }
    case Step::drive_in: return say(car_ && car_->Gear_Type != D ? Say_Drive_In_From_R : Say_Drive_In);
    case Step::brake: return say(Say_Brake);
    case Step::back_up: return say(Say_Back_Up);
    case Step::shift_to_p: return say(Say_Shift_To_P);
  }
  return "";
}

bool Tutorial_Coach::Wheel_Layout() const {
  return platform::VehicleSettings::of(engine()).mobile_input_mode == platform::MobileInputMode::steering_wheel;
}

bool Tutorial_Coach::Turn_Right() const {
  return corner_ < way_.size() && degrees_to(way_[corner_].in, way_[corner_].out) > 0.0f;
}

// The car turning fully from here, about the centre of its turning circle,
// lands on the next line once it faces along it: prompt the turn when that
// centre has come to the turning radius from the next line.
bool Tutorial_Coach::Turn_Due() const {
  const Corner& c = way_[corner_];
  const Vec2 f = Facing();
  if (std::abs(degrees_to(f, c.in)) > 45.0f) return false;
  const Vec2 rear = Rear_Axle();
  const float radius = Turn_Radius();
  const Vec2 side = Turn_Right() ? right_of(f) : -right_of(f);
  const Vec2 centre = rear + side * radius;
  const float to_line = std::abs(cross(c.out, centre - c.at));
  const float lead = car_->speed_kmh() / Kmh * Turn_Lead_Seconds;
  return to_line <= radius + lead;
}

bool Tutorial_Coach::Turned_Early() const {
  const Corner& c = way_[corner_];
  const float near = 2.0f * Turn_Radius() + 6.0f;
  return std::abs(degrees_to(Facing(), c.out)) < 2.0f * Turn_Done_Degrees &&
         glm::distance(Rear_Axle(), c.at) < near;
}

// --- Hints ------------------------------------------------------------------------

void Tutorial_Coach::Hints(float kmh) {
  if (kmh > Too_Fast_Kmh) Set_Hint(too_fast, true);
  else if (kmh < Slow_Enough_Kmh) Set_Hint(too_fast, false);

  // Off the line: steer for a point a little way ahead on it.
  const bool on_a_line = step_ == Step::follow || step_ == Step::drive_in;
  if (on_a_line && car_->Gear_Type == D && kmh > 1.0f) {
    Vec2 at, dir;
    Current_Line(at, dir);
    const Vec2 rear = Rear_Axle();
    const Vec2 aim = at + dir * (glm::dot(rear - at, dir) + Look_Ahead);
    const float off = degrees_to(Facing(), aim - rear);
    if (off > Steer_Hint_Degrees) Set_Hint(steer_right, true);
    else if (off < -Steer_Hint_Degrees) Set_Hint(steer_left, true);
    if (std::abs(off) < On_Line_Degrees || off < 0.0f) Set_Hint(steer_right, false);
    if (std::abs(off) < On_Line_Degrees || off > 0.0f) Set_Hint(steer_left, false);
  } else {
    Set_Hint(steer_left, false);
    Set_Hint(steer_right, false);
  }

  // Wrong way: moving, and clearly further from where this step leads than
  // the car has been.
  const float d = glm::distance(on_ground(car_->transform().position()), Goal());
  nearest_goal_ = std::min(nearest_goal_, d);
  if (kmh > 1.0f && d > nearest_goal_ + Wrong_Way_Metres) Set_Hint(wrong_way, true);
  if (d < nearest_goal_ + 1.0f) Set_Hint(wrong_way, false);
}

void Tutorial_Coach::Set_Hint(Hint h, bool on) {
  if (hints_[h] == on) return;
  hints_[h] = on;
  platform::Trace::emit("tutorial_hint", {{"id", Hints_Said[h].id}, {"shown", on}, {"text", Hints_Said[h].text}});
  Show_Hints();
}

void Tutorial_Coach::Show_Hints() {
  std::string words;
  for (int h = 0; h < hint_count; ++h)
    if (hints_[h]) words += (words.empty() ? "" : "\n") + std::string(Hints_Said[h].text);
  if (auto* text = Hint_Text.get()) text->set_text(words);
  if (auto* panel = Hint_Panel.get()) panel->set_active(!words.empty());
}

// --- Geometry ---------------------------------------------------------------------

void Tutorial_Coach::Current_Line(Vec2& at, Vec2& dir) const {
  if (corner_ < way_.size()) {
    at = way_[corner_].at;
    dir = way_[corner_].in;
  } else {
    at = place_;
    dir = into_place_;
  }
}

// A little way into the next line: the way there shortens all through a
// turn, however early or wide it is taken.
Vec2 Tutorial_Coach::Goal() const {
  if (corner_ < way_.size()) return way_[corner_].at + way_[corner_].out * 10.0f;
  return place_;
}

float Tutorial_Coach::To_Place_Centre(bool reverse) const {
  const Vec2 towards = reverse ? -into_place_ : into_place_;
  return glm::dot(place_ - on_ground(car_->transform().position()), towards);
}

float Tutorial_Coach::Stopping_Distance(float kmh) const {
  const float v = kmh / Kmh;
  return v * v / (2.0f * Braking) + v * Reaction_Seconds;
}

float Tutorial_Coach::Turn_Radius() const {
  const float angle = glm::radians(std::max(5.0f, car_->steer_limit()));
  return car_->Wheelbase() / std::tan(angle) * Radius_Slack;
}

Vec2 Tutorial_Coach::Facing() const { return unit_or_forward(on_ground(car_->transform().forward())); }

Vec2 Tutorial_Coach::Rear_Axle() const {
  return on_ground(car_->transform().position()) - Facing() * (car_->Wheelbase() / 2.0f);
}
