// The drive's feedback: a hit flashes the view and is traced, the countdown
// ticks through its last five seconds and a loss sounds, each sound only
// with the sound option on; with it off the car is silent from the start.
#include <cstdint>
#include <set>
#include <string>

#include "controls/Drive_Fixture.h"
#include "platform/core/Trace.h"
#include "platform/physics/ContactListener.h"
#include "support/Temp_Folder.h"
#include "support/Trace_Lines.h"

namespace controls_test {
namespace {

// A sound of the test content on its own object, and how often it started.
struct Sound {
  platform::SoundSource& source;
  std::set<std::uint64_t> starts;
  void look() {
    for (const auto& p : source.playing()) starts.insert(p.id);
  }
};
Sound sound(Drive_Fixture& f, const std::string& name) {
  auto& source = f.scene().create_object(name).add_component<platform::SoundSource>();
  source.clip = "Sounds/Turn";
  return Sound{source, {}};
}

TEST(Drive_Feedback, AHitAtSpeedFlashesTheViewAndIsTracedAtMostTwiceASecond) {
  test::Temp_Folder folder{"curbside-feedback"};
  const auto trace = folder.path() / "trace.jsonl";
  Drive_Fixture f;
  auto& car = f.spawn_car();
  SceneObject& flash = f.find("/VexaCanvas").add_child("Hit_Flash");
  flash.set_active(false);
  f.hud().Hit_Flash = &flash.add_component<platform::Image>();
  platform::Trace::open(trace.string());
  struct Case {
    float wait;  // seconds before the hit
    float kmh;   // closing speed
    bool felt;
  };
  const Case hits[] = {{1.0f, 3.0f, false},   // a touch
                       {0.5f, 10.0f, true},
                       {0.2f, 20.0f, false},  // too soon after the last one
                       {0.5f, 8.0f, true}};
  std::size_t felt = 0;
  for (const Case& c : hits) {
    SCOPED_TRACE(c.kmh);
    f.seconds(c.wait);
    platform::Contact contact;
    contact.relative_speed = c.kmh / 3.6f;
    car.on_contact_begin(contact);
    felt += c.felt;
    EXPECT_EQ(test::trace_events(trace, "collision").size(), felt);
    if (c.felt) {
      EXPECT_TRUE(flash.active_self());
      EXPECT_GT(f.hud().Hit_Flash->color.a, 0.1f);
    }
  }
  EXPECT_NEAR(test::trace_events(trace, "collision").back()["speed"].get<float>(), 8.0f, 0.05f);
  f.seconds(1.0f);
  EXPECT_FALSE(flash.active_self()) << "the flash is short";
  platform::Trace::close();
}

TEST(Drive_Feedback, TheLastFiveSecondsTickAndTheLossSoundsOnlyWithTheSoundOn) {
  for (const int sound_on : {1, 0}) {
    SCOPED_TRACE("is_Volume_On " + std::to_string(sound_on));
    Drive_Fixture f({.limits = {12}, .stored = {{"is_Volume_On", sound_on}}});
    Sound tick = sound(f, "Tick"), lost = sound(f, "Lost");
    f.hud().Countdown_Tick_Sound = &tick.source;
    f.manager().Loss_Sound = &lost.source;
    for (int i = 0; i < 14 * 60 && !f.find("/Loss_Panel").active_self(); ++i) {
      f.frames(1);
      tick.look();
      lost.look();
      if (f.hud().remaining_time > 5.0f) {
        EXPECT_TRUE(tick.starts.empty()) << f.hud().remaining_time;
      }
    }
    ASSERT_TRUE(f.find("/Loss_Panel").active_self());
    f.frames(1);
    lost.look();
    EXPECT_EQ(tick.starts.size(), sound_on ? 5u : 0u) << "5, 4, 3, 2, 1";
    EXPECT_EQ(lost.starts.size(), sound_on ? 1u : 0u);
  }
}

TEST(Drive_Feedback, WithTheSoundOffTheCarIsSilentFromTheStartOfTheDrive) {
  for (const int sound_on : {1, 0}) {
    SCOPED_TRACE("is_Volume_On " + std::to_string(sound_on));
    Drive_Fixture f({.stored = {{"is_Volume_On", sound_on}}});
    auto& car = f.spawn_car();
    f.frames(2);
    EXPECT_FLOAT_EQ(car.max_engine_volume, sound_on ? 1.0f : 0.01f);
  }
}

}  // namespace
}  // namespace controls_test
