// The music and car-sound options as the session manager applies them.
#include <string>

#include "platform/audio/SoundSource.h"
#include "session/Session_Fixture.h"

namespace session_test {
namespace {

// Loads the map with a music source and a car carrying nine sound sources, changes the stored
// music and sound options, and checks what the session manager does to volumes and mutes. The
// music option takes effect in the first step after loading, while the sound option is applied by
// calling Set_Volume() after the stored value has changed. The helpers read and write the car's
// sources directly, so a test can tell the manager's changes from the state it set up.
class Sound_OptionsTest : public Session_Fixture {
 protected:
  Sound_OptionsTest() {
    extra = [](platform::Scene& s) {
      s.create_object("KEMANCi").add_component<platform::SoundSource>().volume = 0.5f;
      // The stand-in car's nine sounds, each on its own object.
      auto& car = *s.find("Player_Car")->get_component<Vexa_CarControllerV3>();
      for (auto* field : {&car.engine_sound, &car.wind_sound, &car.engine_start_sound, &car.reversing_sound,
                          &car.crash_sound, &car.brake_sound, &car.nitrous_sound, &car.turbo_sound,
                          &car.blowoff_sound})
        field->reset(&car.object().add_child("Sound").add_component<platform::SoundSource>());
    };
  }
  platform::SoundSource& music() const {
    return *engine.scene().find("KEMANCi")->get_component<platform::SoundSource>();
  }
  // Which of the car's sounds are muted, in the order of the fields.
  std::string muted() const {
    // Each field is dereferenced without a check, so all nine must be set when this is called.
    const auto& c = car();
    std::string out;
    for (const auto* field : {&c.engine_sound, &c.wind_sound, &c.engine_start_sound, &c.reversing_sound,
                              &c.crash_sound, &c.brake_sound, &c.nitrous_sound, &c.turbo_sound, &c.blowoff_sound})
      out += (*field)->mute ? 'M' : '-';
    return out;
  }
  void mute_all(bool m) {
    auto& c = car();
    for (auto* field : {&c.engine_sound, &c.wind_sound, &c.engine_start_sound, &c.reversing_sound, &c.crash_sound,
                        &c.brake_sound, &c.nitrous_sound, &c.turbo_sound, &c.blowoff_sound})
      (*field)->mute = m;
  }
};

TEST_F(Sound_OptionsTest, TheFirstFrameAppliesTheMusicOption) {
  // Only a stored 1 counts as on: 2 gives volume 0, just as 0 does.
  for (const int stored : {1, 0, 2}) {
    SCOPED_TRACE("is_Music_On " + std::to_string(stored));
    store.set_int("is_Music_On", stored);
    load_map();
    EXPECT_FLOAT_EQ(music().volume, 0.5f);
    step();
    EXPECT_FLOAT_EQ(music().volume, stored == 1 ? 0.85f : 0.0f);
  }
}

TEST_F(Sound_OptionsTest, SoundOffSilencesTheCarAndSoundOnBringsBackOnlyThreeSounds) {
  auto& m = load_map();
  step();
  store.set_int("is_Volume_On", 0);
  m.Set_Volume();
  // The engine is not muted; its maximum volume drops to 0.01 instead.
  EXPECT_EQ(muted(), "-MMMMMMMM") << "engine, wind, start, reversing, crash, brake, nitrous, turbo, blow-off";
  EXPECT_FLOAT_EQ(car().min_engine_volume, 0.0f);
  EXPECT_FLOAT_EQ(car().max_engine_volume, 0.01f);
  store.set_int("is_Volume_On", 1);
  m.Set_Volume();
  EXPECT_EQ(muted(), "--M-M-MMM") << "wind, reversing and brake come back";
  EXPECT_FLOAT_EQ(car().min_engine_volume, 0.0f);
  EXPECT_FLOAT_EQ(car().max_engine_volume, 1.0f);
}

TEST_F(Sound_OptionsTest, SoundOnWhileTheLossPanelShowsLeavesTheCarSilent) {
  auto& m = load_map();
  step();
  m.Level_Loss();
  // Sets a known silent state by hand, so any unmuting by Set_Volume() below would show as a '-'.
  mute_all(true);
  car().max_engine_volume = 0.01f;
  store.set_int("is_Volume_On", 1);
  m.Set_Volume();
  EXPECT_EQ(muted(), "MMMMMMMMM");
  EXPECT_FLOAT_EQ(car().max_engine_volume, 0.01f);
}

TEST_F(Sound_OptionsTest, ALossSilencesTheCarAndKeepsTheSoundOptionInTheStoreAndOnDisk) {
  for (const int stored : {1, 0}) {
    SCOPED_TRACE("is_Volume_On " + std::to_string(stored));
    store.set_int("is_Volume_On", stored);
    store.flush();
    auto& m = load_map();
    step();
    mute_all(false);
    m.Level_Loss();
    EXPECT_EQ(muted(), "-MMMMMMMM") << "engine (quiet), wind, start, reversing, crash, brake, nitrous, turbo, blow-off";
    EXPECT_FLOAT_EQ(car().max_engine_volume, 0.01f);
    EXPECT_EQ(store.get_int("is_Volume_On"), stored);
    store.flush();
    platform::PreferenceStore on_disk(folder.path() / "save", platform::StoreAccess::read_only);
    EXPECT_EQ(on_disk.get_int("is_Volume_On", -1), stored);
    engine.set_time_scale(1.0f);
  }
}

TEST_F(Sound_OptionsTest, ACarWithoutSomeSoundsIsStillSilenced) {
  auto& m = load_map();
  step();
  // With two fields empty, muted() would dereference null, so the checks below read single
  // sources.
  car().turbo_sound.reset();
  car().crash_sound.reset();
  store.set_int("is_Volume_On", 0);
  m.Set_Volume();
  EXPECT_TRUE(car().wind_sound->mute);
  EXPECT_TRUE(car().blowoff_sound->mute);
  EXPECT_FLOAT_EQ(car().max_engine_volume, 0.01f);
}

}  // namespace
}  // namespace session_test
