/*
 * Turns a text script into a time-ordered list of actions and plays them into the input system as
 * time advances. Parsing checks the verb, the argument count and the numbers up front, so that
 * playing can index and convert arguments directly. Actions that hold something down queue a
 * release, and each apply() call first handles the releases that are due, then runs the due
 * actions from where the last call stopped. Calls therefore need a time that does not go
 * backwards.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/Log.h"

namespace platform {

namespace {

struct VerbShape {
  const char* verb;
  std::size_t min_args;
  std::size_t max_args;
};

// Smallest and largest argument count for each verb. Passing this check is what lets run() read
// args by index; only the second argument of press needs a size test there.
constexpr VerbShape kVerbs[] = {
    {"key_down", 1, 1}, {"key_up", 1, 1},     {"key", 2, 2},  {"touch_down", 3, 3}, {"touch_move", 3, 3},
    {"touch_up", 1, 1}, {"press", 1, 2},      {"tap", 1, 1},  {"quit", 0, 0},
};

bool parse_number(const std::string& s, double& out) {
  std::istringstream in(s);
  in >> out;
  // The whole word must be consumed: "1.5" passes, while "1.5s" and "abc" fail.
  return in && in.eof();
}

}  // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string w; words >> w;) parts.push_back(w);
    if (parts.empty()) continue;
    Action a;
    a.line = number;
    if (!parse_number(parts[0], a.time) || a.time < 0) {
      error = "script line " + std::to_string(number) + ": \"" + parts[0] + "\" is not a time in seconds";
      return std::nullopt;
    }
    if (parts.size() < 2) {
      error = "script line " + std::to_string(number) + ": missing action";
      return std::nullopt;
    }
    a.verb = parts[1];
    a.args.assign(parts.begin() + 2, parts.end());
    const auto* shape = std::find_if(std::begin(kVerbs), std::end(kVerbs), [&](const VerbShape& v) { return a.verb == v.verb; });
    if (shape == std::end(kVerbs)) {
      error = "script line " + std::to_string(number) + ": unknown action \"" + a.verb + "\"";
      return std::nullopt;
    }
    if (a.args.size() < shape->min_args || a.args.size() > shape->max_args) {
      error = "script line " + std::to_string(number) + ": wrong number of arguments for " + a.verb;
      return std::nullopt;
    }
    const std::set<std::string> numeric_tail = {"key", "touch_down", "touch_move", "touch_up", "press"};
    if (numeric_tail.count(a.verb)) {
      // For key and press the first argument is a name, so number checks start at the second. The
      // touch verbs are numbers throughout.
      const std::size_t first_number = (a.verb == "key" || a.verb == "press") ? 1 : 0;
      for (std::size_t i = first_number; i < a.args.size(); ++i) {
        double d;
        if (!parse_number(a.args[i], d)) {
          error = "script line " + std::to_string(number) + ": \"" + a.args[i] + "\" is not a number";
          return std::nullopt;
        }
      }
    }
    script.actions_.push_back(std::move(a));
  }
  // Lines may be written in any time order. The stable sort keeps file order for equal times, so a
  // key_down and key_up at the same time are not swapped.
  std::stable_sort(script.actions_.begin(), script.actions_.end(),
                   [](const Action& x, const Action& y) { return x.time < y.time; });
  return script;
}

std::optional<InputScript> InputScript::load(const std::string& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read script " + file;
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parse(ss.str(), error);
}

Vec2 InputScript::to_pixels(const Input& input, float x, float y) const {
  // Both axes use the height ratio, which keeps proportions. On a screen 720 pixels high the scale
  // is 2/3, so canvas (1200, 540) becomes pixel (800, 360).
  const float scale = input.screen_size().y / 1080.0f;
  return Vec2(x * scale, y * scale);
}

void InputScript::run(const Action& a, double now, Input& input) {
  auto num = [&](std::size_t i) { return static_cast<float>(std::stod(a.args[i])); };
  if (a.verb == "key_down") {
    input.key_down(a.args[0]);
  } else if (a.verb == "key_up") {
    input.key_up(a.args[0]);
  } else if (a.verb == "key") {
    input.key_down(a.args[0]);
    // The hold counts from the frame that ran the action, not from the scripted time: a key due at
    // 2.0 but run at 2.01 with hold 0.5 is released from 2.51 on.
    releases_.push_back({now + num(1), true, a.args[0], 0});
  } else if (a.verb == "touch_down") {
    input.touch_down(static_cast<int>(num(0)), to_pixels(input, num(1), num(2)));
  } else if (a.verb == "touch_move") {
    input.touch_move(static_cast<int>(num(0)), to_pixels(input, num(1), num(2)));
  } else if (a.verb == "touch_up") {
    input.touch_up(static_cast<int>(num(0)));
  } else if (a.verb == "press" || a.verb == "tap") {
    auto where = input.locate_control(a.args[0]);
    if (!where) {
      log_warn("script line " + std::to_string(a.line) + ": no control named \"" + a.args[0] + "\" on screen");
      return;
    }
    // Each press takes a fresh finger number, counting up from 100, so overlapping presses do not
    // share a finger and low numbers stay free for touch_down lines.
    const int finger = next_finger_++;
    input.touch_down(finger, *where);
    // A tap lifts one frame later so the press and the release are two events.
    const double hold = a.verb == "tap" ? 0.0 : (a.args.size() > 1 ? num(1) : 0.1);
    releases_.push_back({now + hold, false, "", finger});
  } else if (a.verb == "quit") {
    quit_ = true;
  }
}

bool InputScript::apply(double now, Input& input) {
  // Releases first: a release due now belongs to an earlier press.
  for (auto it = releases_.begin(); it != releases_.end();) {
    // The small tolerance lets a time that accumulated rounding error, such as 0.2999999999, still
    // count as 0.3.
    if (it->time <= now + 1e-9) {
      bool still_down = true;
      if (!it->is_key) {
        auto t = input.touch(it->finger);
        // A touch still in its began phase has not yet been seen as held, so its release waits for
        // a later call. Keys have no such wait.
        still_down = t && t->phase != TouchPhase::began;
      }
      if (it->is_key) {
        input.key_up(it->key);
      } else if (still_down) {
        input.touch_up(it->finger);
      } else {
        ++it;  // pressed this very frame: lift next frame
        continue;
      }
      it = releases_.erase(it);
    } else {
      ++it;
    }
  }
  while (next_ < actions_.size() && actions_[next_].time <= now + 1e-9) run(actions_[next_++], now, input);
  // A quit does not cut the loop above short: other actions due in the same call still run before
  // false is returned.
  return !quit_;
}

}  // namespace platform
