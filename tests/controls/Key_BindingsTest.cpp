// The player's keys: what a save may hold under the actions' keys and what
// the drive makes of it, binding with conflicts refused, and the reset.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/Drive_Fixture.h"
#include "controls/Key_Bindings.h"
#include "persistence/Save_Manager.h"

using controls_test::test_content;
using Action = Key_Bindings::Action;

namespace {

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(Key_Bindings, AStoredKeyIsUsedOnlyWhenItIsAFreeKeyTheGameKnows) {
  struct Case {
    const char* why;
    std::vector<std::pair<const char*, const char*>> stored;
    Action action;
    const char* expected;  // the action's key after loading
    int warnings;
  };
  const std::vector<Case> cases = {
      {"nothing stored", {}, Action::Gas, "W", 0},
      {"a key of the player's", {{"Key_Gas", "I"}}, Action::Gas, "I", 0},
      {"an unknown key name", {{"Key_Brake", "Banana"}}, Action::Brake, "S", 1},
      {"an empty name", {{"Key_Brake", ""}}, Action::Brake, "S", 1},
      {"the window's key", {{"Key_Camera", "F1"}}, Action::Camera, "C", 1},
      {"one of the lever's keys", {{"Key_Pause", "2"}}, Action::Pause, "Escape", 1},
      {"the arrow another action keeps", {{"Key_Handbrake", "Up"}}, Action::Handbrake, "Space", 1},
      {"bound twice: the later action loses it", {{"Key_Gas", "J"}, {"Key_Camera", "J"}}, Action::Camera, "C", 1},
      {"bound twice: the earlier keeps it", {{"Key_Gas", "J"}, {"Key_Camera", "J"}}, Action::Gas, "J", 1},
      // Gas took S, so brake cannot fall back on S: it has no key of its
      // own (its arrow and the pedal still work).
      {"a default taken by another", {{"Key_Gas", "S"}, {"Key_Brake", "Banana"}}, Action::Brake, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    platform::Engine engine{test_content()};
    for (const auto& [key, value] : c.stored) engine.store().set_string(key, value);
    testing::internal::CaptureStderr();
    const Key_Bindings first = Key_Bindings::Load(engine);
    const Key_Bindings again = Key_Bindings::Load(engine);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first.Key(c.action), c.expected);
    EXPECT_EQ(again.Key(c.action), c.expected);
    EXPECT_EQ(count(log, "[warn]"), c.warnings) << "each unused key said once, however often they are read: " << log;
  }
}

TEST(Key_Bindings, BindStoresAFreeKeyAndRefusesEveryConflict) {
  platform::Engine engine{test_content()};
  EXPECT_EQ(Key_Bindings::Bind(engine, Action::Gas, "I"), "");
  EXPECT_EQ(engine.store().get_string("Key_Gas"), "I");
  EXPECT_FALSE(engine.store().dirty()) << "flushed at once";
  // Refused, and nothing changes: another action's key, an arrow an action
  // keeps, a lever key, the window's, an unknown one.
  for (const char* taken : {"I", "Down", "1", "F1", "F11", "Banana"}) {
    SCOPED_TRACE(taken);
    EXPECT_NE(Key_Bindings::Bind(engine, Action::Camera, taken), "");
    EXPECT_EQ(Key_Bindings::Load(engine).Key(Action::Camera), "C");
  }
  EXPECT_EQ(Key_Bindings::Bind(engine, Action::Camera, "I"), "I is already GAS.");
  // An action's own key again is no conflict.
  EXPECT_EQ(Key_Bindings::Bind(engine, Action::Gas, "I"), "");

  const Key_Bindings now = Key_Bindings::Load(engine);
  EXPECT_EQ(now.Action_Of("I"), Action::Gas);
  EXPECT_EQ(now.Action_Of("Up"), Action::Gas) << "the arrow stays";
  EXPECT_EQ(now.Action_Of("W"), std::nullopt) << "the old key is free";
  EXPECT_EQ(now.Keys_Of(Action::Gas), (std::vector<std::string>{"I", "Up"}));

  Key_Bindings::Reset(engine);
  for (const auto& a : Key_Bindings::Actions) EXPECT_EQ(Key_Bindings::Load(engine).Key(a.action), a.default_key);
  EXPECT_FALSE(engine.store().dirty());
}
