#include "controls/Key_Bindings.h"

#include <algorithm>
#include <cctype>

#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

namespace {

bool Is_Reserved(std::string_view key) {
  return std::find(Key_Bindings::Reserved_Keys.begin(), Key_Bindings::Reserved_Keys.end(), key) !=
         Key_Bindings::Reserved_Keys.end();
}

bool Is_Lever_Key(std::string_view key) {
  return std::any_of(Key_Bindings::Lever_Keys.begin(), Key_Bindings::Lever_Keys.end(),
                     [&](const Key_Bindings::Lever_Key& k) { return key == k.key; });
}

// An action's kept key, if this is one (only its own action may have it).
std::optional<Key_Bindings::Action> Kept_By(std::string_view key) {
  for (const auto& a : Key_Bindings::Actions)
    if (a.also && key == a.also) return a.action;
  return std::nullopt;
}

// What the warnings have said, per engine, so each is said once.
struct Binding_Warnings {
  std::vector<std::string> said;
};

void Warn_Once(platform::Engine& engine, const std::string& what) {
  auto& said = engine.service<Binding_Warnings>().said;
  if (std::find(said.begin(), said.end(), what) != said.end()) return;
  said.push_back(what);
  platform::log_warn(what);
}

}  // namespace

bool Key_Bindings::Known_Key(std::string_view key) {
  if (key.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(key[0]);
    if (std::isupper(c) || std::isdigit(c)) return true;
    return std::string_view(",./;'[]\\-=`").find(key[0]) != std::string_view::npos;
  }
  if (key.size() >= 2 && key[0] == 'F' && std::all_of(key.begin() + 1, key.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
      })) {
    const int n = std::stoi(std::string(key.substr(1)));
    return n >= 1 && n <= 12;
  }
  static constexpr std::array<std::string_view, 22> named{
      "Up",       "Down",      "Left",     "Right",   "Space",   "Return", "Tab",    "Backspace",
      "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "Escape", "Insert",
      "Delete",   "Home",      "End",      "PageUp",  "PageDown", "CapsLock"};
  return std::find(named.begin(), named.end(), key) != named.end();
}

std::string Key_Bindings::Shown(std::string_view key) {
  if (key.empty()) return "-";
  if (key == "Escape") return "ESC";
  if (key == "Return") return "ENTER";
  std::string out;
  for (char c : key) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* side : {"LEFT", "RIGHT"}) {
    const std::string s(side);
    if (out.size() > s.size() && out.starts_with(s) && out != "LEFT" && out != "RIGHT")
      return s + " " + out.substr(s.size());  // "LEFT SHIFT"
  }
  return out;
}

Key_Bindings Key_Bindings::Load(platform::Engine& engine) {
  Key_Bindings b;
  const platform::PreferenceStore& store = engine.store();
  auto taken = [&](std::string_view key, std::size_t upto) {
    for (std::size_t i = 0; i < upto; ++i)
      if (b.keys_[i] == key) return true;
    return false;
  };
  for (std::size_t i = 0; i < Actions.size(); ++i) {
    const Action_Key& a = Actions[i];
    const char* save_key = Save_Keys::Key_Binding_Keys[i];
    std::string key = a.default_key;
    if (store.has(save_key)) {
      const std::string stored = store.get_string(save_key);
      const auto kept = Kept_By(stored);
      std::string problem;
      if (!Known_Key(stored)) problem = "is not a key the game knows";
      else if (Is_Reserved(stored)) problem = "is kept for the window";
      else if (Is_Lever_Key(stored) || (kept && *kept != a.action)) problem = "works another control already";
      else if (taken(stored, i)) problem = "is bound to another action already";
      if (problem.empty()) {
        key = stored;
      } else {
        Warn_Once(engine, std::string("the stored key \"") + platform::one_line(stored, 40) + "\" of " + save_key +
                              " " + problem + "; " + a.default_key + " is used");
      }
    }
    if (taken(key, i)) {
      Warn_Once(engine, std::string("the default key ") + a.default_key + " of " + save_key +
                            " is bound to another action; the action has no key of its own");
      key.clear();
    }
    b.keys_[i] = key;
  }
  return b;
}

std::vector<std::string> Key_Bindings::Keys_Of(Action action) const {
  std::vector<std::string> out;
  if (!Key(action).empty()) out.push_back(Key(action));
  const char* also = Actions[Index(action)].also;
  if (also && Key(action) != also) out.emplace_back(also);
  return out;
}

std::optional<Key_Bindings::Action> Key_Bindings::Action_Of(std::string_view key) const {
  if (key.empty()) return std::nullopt;
  for (const auto& a : Actions)
    if (Key(a.action) == key || (a.also && key == a.also)) return a.action;
  return std::nullopt;
}

std::string Key_Bindings::Bind(platform::Engine& engine, Action action, const std::string& key) {
  if (!Known_Key(key)) return "That key cannot be used.";
  if (Is_Reserved(key)) return Shown(key) + " is kept for the window.";
  if (Is_Lever_Key(key)) return Shown(key) + " already moves the lever.";
  const Key_Bindings now = Load(engine);
  if (const auto owner = now.Action_Of(key); owner && *owner != action)
    return Shown(key) + " is already " + Actions[Index(*owner)].caption + ".";
  engine.store().set_string(Save_Keys::Key_Binding_Keys[Index(action)], key);
  engine.store().flush();
  return "";
}

void Key_Bindings::Reset(platform::Engine& engine) {
  for (std::size_t i = 0; i < Actions.size(); ++i)
    engine.store().set_string(Save_Keys::Key_Binding_Keys[i], Actions[i].default_key);
  engine.store().flush();
}
