// The music option: its volume rule, and applying it to the driving scene's
// music player.
#include "persistence/Music_Volume.h"

#include <climits>
#include <optional>

#include <gtest/gtest.h>

#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Fault.h"
#include "platform/store/PreferenceStore.h"

namespace {

// Sets the stored music option and checks both the volume derived from it and the volume given to
// the scene's music player; the store is the engine's own, so it must be declared after the
// engine.
class Music : public ::testing::Test {
 protected:

  platform::Engine engine;
  platform::PreferenceStore& store = engine.store();
};

TEST_F(Music, OnlyAStoredOnePlaysTheMusic) {
  struct Case {
    std::optional<int> stored;
    float volume;
  };
  auto& music = engine.new_scene("Map", 3).create_object("KEMANCi").add_component<platform::SoundSource>();
  for (const Case c : {Case{1, 0.85f}, Case{0, 0.0f}, Case{2, 0.0f}, Case{-1, 0.0f}, Case{INT_MAX, 0.0f},
                       Case{std::nullopt, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << "is_Music_On = " << c.stored.value_or(-999));
    // Clears the value of the row before, so that the last row really has no stored option.
    store.erase_all();
    if (c.stored) store.set_int("is_Music_On", *c.stored);
    EXPECT_EQ(Music_Volume(engine), c.volume);
    // Matches none of the expected volumes, so a call that changed nothing would fail.
    music.volume = 0.5f;
    Apply_Music_Volume(engine);
    EXPECT_EQ(music.volume, c.volume);
  }
}

TEST_F(Music, AMissingMusicPlayerIsAFault) {
  store.set_int("is_Music_On", 1);
  auto& scene = engine.new_scene("Map", 3);
  EXPECT_THROW(Apply_Music_Volume(engine), platform::Fault);
  // Now the object is found but has no sound source, the second way to fail.
  scene.create_object("KEMANCi");
  EXPECT_THROW(Apply_Music_Volume(engine), platform::Fault) << "the player carries no sound source";
}

}  // namespace
