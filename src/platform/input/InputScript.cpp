#include "platform/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/core/ParseNumber.h"

namespace platform {

namespace {

// What each numeric argument is, in order after the verb's other words:
// s seconds (finite, not negative), f a finger (0..99), p a canvas position,
// a an angle in degrees (-180..180).
struct VerbShape {
  const char* verb;
  std::size_t min_args;
  std::size_t max_args;
  std::size_t first_number;  // arguments before it are words
  const char* numbers;
};

constexpr VerbShape kVerbs[] = {
    {"key_down", 1, 1, 1, ""},    {"key_up", 1, 1, 1, ""},   {"key", 2, 2, 1, "s"},  {"touch_down", 3, 3, 0, "fpp"},
    {"touch_move", 3, 3, 0, "fpp"}, {"touch_up", 1, 1, 0, "f"}, {"press", 1, 2, 1, "s"}, {"tap", 1, 1, 1, ""},
    {"tilt", 1, 1, 0, "a"},       {"tilt_stop", 0, 0, 0, ""},
    {"quit", 0, 0, 0, ""},
};

// Fingers of a script; press and tap use their own from 100 up.
constexpr int max_script_finger = 99;
// Far off any screen, and well inside float range.
constexpr double max_position = 1e6;

std::string check_number(char kind, double value) {
  switch (kind) {
    case 's': return value >= 0.0 ? "" : "is not a time in seconds";
    case 'f': return value >= 0.0 && value <= max_script_finger && value == std::floor(value) ? "" : "is not a finger (0 to 99)";
    case 'p': return std::fabs(value) <= max_position ? "" : "is not a canvas position";
    case 'a': return std::fabs(value) <= 180.0 ? "" : "is not an angle (-180 to 180 degrees)";
  }
  return "is not a number";
}

// A word of the script as an error shows it: in quotes, cut when long, so a
// line of a million characters makes a message of one short line.
std::string shown_word(const std::string& word) {
  constexpr std::size_t shown = 40;
  if (word.size() <= shown) return "\"" + word + "\"";
  std::size_t cut = shown;
  while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 character
  return "\"" + word.substr(0, cut) + "...\" (" + std::to_string(word.size()) + " characters)";
}

}  // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string where = "script line " + std::to_string(number) + ": ";
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string w; words >> w;) parts.push_back(w);
    if (parts.empty()) continue;
    Action a;
    a.line = number;
    const std::optional<double> time = parse_finite(parts[0]);
    if (!time || *time < 0) {
      error = where + shown_word(parts[0]) + " is not a time in seconds";
      return std::nullopt;
    }
    a.time = *time;
    if (parts.size() < 2) {
      error = where + "missing action";
      return std::nullopt;
    }
    a.verb = parts[1];
    a.args.assign(parts.begin() + 2, parts.end());
    const auto* shape = std::find_if(std::begin(kVerbs), std::end(kVerbs), [&](const VerbShape& v) { return a.verb == v.verb; });
    if (shape == std::end(kVerbs)) {
      error = where + "unknown action " + shown_word(a.verb);
      return std::nullopt;
    }
    if (a.args.size() < shape->min_args || a.args.size() > shape->max_args) {
      error = where + "wrong number of arguments for " + shown_word(a.verb);
      return std::nullopt;
    }
    for (std::size_t i = shape->first_number; i < a.args.size(); ++i) {
      const char kind = shape->numbers[i - shape->first_number];
      const std::optional<double> value = parse_finite(a.args[i]);
      const std::string problem = value ? check_number(kind, *value) : "is not a number";
      if (!problem.empty()) {
        error = where + shown_word(a.args[i]) + " " + problem;
        return std::nullopt;
      }
      a.numbers.push_back(*value);
    }
    script.actions_.push_back(std::move(a));
  }
  std::stable_sort(script.actions_.begin(), script.actions_.end(),
                   [](const Action& x, const Action& y) { return x.time < y.time; });
  return script;
}

std::optional<InputScript> InputScript::load(const std::string& file, std::string& error) {
  FileReadError read_error;
  const std::optional<std::string> text = read_file(file, FileKind::script, read_error);
  if (!text) {
    error = "cannot read script " + file + ": " + read_error.message;
    return std::nullopt;
  }
  return parse(*text, error);
}

Vec2 InputScript::to_pixels(const Input& input, float x, float y) const {
  // Both axes use the height ratio, which keeps proportions. On a screen 720 pixels high the scale
  // is 2/3, so canvas (1200, 540) becomes pixel (800, 360).
  const float scale = input.screen_size().y / 1080.0f;
  return Vec2(x * scale, y * scale);
}

void InputScript::run(const Action& a, double now, Input& input) {
  // Checked when the script was read: fingers are whole and small, positions
  // and seconds finite and in range.
  auto finger = [&] { return static_cast<int>(a.numbers[0]); };
  auto at = [&] { return to_pixels(input, static_cast<float>(a.numbers[1]), static_cast<float>(a.numbers[2])); };
  if (a.verb == "key_down") {
    input.key_down(a.args[0]);
  } else if (a.verb == "key_up") {
    input.key_up(a.args[0]);
  } else if (a.verb == "key") {
    input.key_down(a.args[0]);
    releases_.push_back({now + a.numbers[0], true, a.args[0], 0});
  } else if (a.verb == "touch_down") {
    input.touch_down(finger(), at());
  } else if (a.verb == "touch_move") {
    input.touch_move(finger(), at());
  } else if (a.verb == "touch_up") {
    input.touch_up(finger());
  } else if (a.verb == "press" || a.verb == "tap") {
    auto where = input.locate_control(a.args[0]);
    if (!where) {
      log_warn("script line " + std::to_string(a.line) + ": no control named " + shown_word(a.args[0]) + " on screen");
      return;
    }
    const int finger = next_finger_++;
    input.touch_down(finger, *where);
    // A tap lifts one frame later so the press and the release are two events.
    const double hold = a.verb == "tap" ? 0.0 : (a.numbers.empty() ? 0.1 : a.numbers[0]);
    releases_.push_back({now + hold, false, "", finger});
  } else if (a.verb == "tilt") {
    tilt_ = static_cast<float>(a.numbers[0]);
  } else if (a.verb == "tilt_stop") {
    tilt_.reset();
  } else if (a.verb == "quit") {
    quit_ = true;
  }
}

bool InputScript::has_tilt() const {
  return std::any_of(actions_.begin(), actions_.end(), [](const Action& a) { return a.verb == "tilt"; });
}

bool InputScript::apply(double now, Input& input) {
  // Releases first: a release due now belongs to an earlier press.
  for (auto it = releases_.begin(); it != releases_.end();) {
    if (it->time <= now + 1e-9) {
      bool still_down = true;
      if (!it->is_key) {
        auto t = input.touch(it->finger);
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
  // A held tilt is a sensor reporting every frame.
  if (tilt_) input.report_tilt(*tilt_);
  return !quit_;
}

}  // namespace platform
