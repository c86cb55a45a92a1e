// Sound sources and the listener: clocks, what is heard, and silence.
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSource.h"
#include "platform/audio/WavBytes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/render/TempContent.h"
#include "support/Trace_Lines.h"

using namespace platform;

namespace {

// Gives each test a fresh engine with a 0.5 s and a 1 s clip and one listener. The raw pointers
// point into the engine, so they last only as long as it does.
class Sounds : public ::testing::Test {
 protected:
  void SetUp() override {
    test::Wav half;  // 0.5 s
    half.frames = 4000;
    content.write("resources/Sounds/Half.wav", half.bytes());
    content.write("resources/Sounds/Second.wav", test::Wav{}.bytes());
    engine = std::make_unique<Engine>(content.config());
    scene = &engine->new_scene();
    ear = &scene->create_object("Camera").add_component<AudioListener>();
  }
  SoundSource& source(const std::string& name, const std::string& clip) {
    auto& s = scene->create_object(name).add_component<SoundSource>();
    s.clip = clip;
    return s;
  }
  // Twenty frames make one second, so a half-second clip ends on the tenth.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->step(0.05f);
  }
  // The list is returned by value, so a test must call this again to see a later change.
  std::vector<Voice> voices() { return AudioSystem::of(*scene).voices(); }

  // Declared before the engine so that it is destroyed after it.
  test::TempContent content;
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
  AudioListener* ear = nullptr;
};

}  // namespace

TEST_F(Sounds, AClipEndsAfterItsLengthLoopsGoOnAndPitchScalesTime) {
  SoundSource& once = source("Once", "Sounds/Half");
  SoundSource& looped = source("Loop", "Sounds/Half");
  looped.loop = true;
  SoundSource& fast = source("Fast", "Sounds/Second");
  fast.pitch = 2.0f;
  for (auto* s : {&once, &looped, &fast}) s->play();
  EXPECT_TRUE(once.is_playing());
  frames(9);  // 0.45 s
  EXPECT_TRUE(once.is_playing());
  frames(1);
  EXPECT_FALSE(once.is_playing());
  EXPECT_FALSE(fast.is_playing()) << "one second at double pitch lasts half a second";
  EXPECT_TRUE(looped.is_playing());
  // Ten steps of 0.05 s bring the loop back to its start; the tolerance leaves room for rounding
  // in the sum.
  EXPECT_NEAR(looped.time(), 0.0, 1e-4);
  frames(20);
  EXPECT_TRUE(looped.is_playing());

  // Sound plays on real time: a paused game does not hold it.
  engine->set_time_scale(0.0f);
  once.play();
  frames(11);
  EXPECT_FALSE(once.is_playing());
}

TEST_F(Sounds, PlayRestartsStopPauseAndDisable) {
  SoundSource& s = source("Music", "Sounds/Second");
  s.play();
  frames(5);
  const auto id = voices().at(0).id;
  s.play();
  EXPECT_DOUBLE_EQ(s.time(), 0.0);
  EXPECT_NE(voices().at(0).id, id) << "a restart is a new voice for the mixer";

  frames(3);
  s.pause();
  const double t = s.time();
  frames(5);
  EXPECT_DOUBLE_EQ(s.time(), t);
  EXPECT_FALSE(s.is_playing());
  // A paused sound keeps its voice in the list, although is_playing() is already false.
  EXPECT_TRUE(voices().at(0).paused);
  s.unpause();
  frames(1);
  EXPECT_GT(s.time(), t);

  s.set_enabled(false);
  EXPECT_TRUE(voices().empty()) << "a disabled source stops";
  s.play();
  EXPECT_FALSE(s.is_playing()) << "and cannot play";
  // Set while the source is still disabled, because the enabling that follows is what starts it.
  s.play_on_awake = true;
  s.set_enabled(true);
  EXPECT_TRUE(s.is_playing()) << "play on awake plays whenever it is enabled";
  s.stop();
  EXPECT_FALSE(s.is_playing());
}

TEST_F(Sounds, GainFollowsVolumeMuteAndTheListener) {
  SoundSource& music = source("KEMANCi", "Sounds/Second");
  music.volume = 0.85f;
  music.loop = true;
  SoundSource& car = source("Car", "Sounds/Second");
  car.loop = true;
  music.play();
  car.play();
  car.play_one_shot("Sounds/Half", 0.5f);
  auto v = voices();
  // The voices come in the order they were started: the music, the car's loop, then the car's
  // one-shot.
  ASSERT_EQ(v.size(), 3u);
  EXPECT_FLOAT_EQ(v[0].gain, 0.85f);
  EXPECT_EQ(v[0].clip, "Sounds/Second");
  EXPECT_EQ(v[0].source.get(), &music);
  EXPECT_FLOAT_EQ(v[2].gain, 0.5f);
  EXPECT_FALSE(v[2].loop);

  car.mute = true;
  v = voices();
  EXPECT_FLOAT_EQ(v[1].gain, 0.0f);
  EXPECT_TRUE(car.is_playing()) << "a muted sound keeps playing, silently";

  ear->set_enabled(false);
  for (const auto& voice : voices()) EXPECT_FALSE(voice.audible());
  EXPECT_EQ(AudioSystem::of(*scene).listener(), nullptr);
  ear->set_enabled(true);
  EXPECT_TRUE(voices()[0].audible());

  // No frame has run since the one-shot began, so 11 frames, or 0.55 s, outlast its 0.5 s while
  // both loops go on.
  frames(11);
  EXPECT_EQ(voices().size(), 2u) << "the one-shot ended";
}

TEST_F(Sounds, SpatialSourcesFadeWithDistanceAndPan) {
  SoundSource& s = source("Horn", "Sounds/Second");
  s.spatial = true;
  s.loop = true;
  s.min_distance = 2.0f;
  s.max_distance = 20.0f;
  s.play();
  struct Case {
    Vec3 at;
    float gain, pan;
  };
  // Gain is min_distance over distance, rescaled to reach 0 at max_distance, where the raw value
  // is 2 / 20 = 0.1. At distance 4 it is (0.5 - 0.1) / 0.9, about 0.44; nearer than 2 it stays 1
  // and beyond 20 it is 0. Pan is 1 to the right and -1 to the left.
  for (Case c : {Case{{0, 0, 1}, 1.0f, 0.0f}, Case{{4, 0, 0}, (0.5f - 0.1f) / 0.9f, 1.0f},
                 Case{{-10, 0, 0}, (0.2f - 0.1f) / 0.9f, -1.0f}, Case{{0, 0, 25}, 0.0f, 0.0f}}) {
    s.transform().set_local_position(c.at);
    // No frame runs between the move and this reading, so gain and pan must follow the position at
    // once.
    const Voice v = voices().at(0);
    EXPECT_NEAR(v.gain, c.gain, 1e-5f) << c.at.x << "," << c.at.z;
    EXPECT_NEAR(v.pan, c.pan, 1e-5f) << c.at.x << "," << c.at.z;
  }
}

TEST_F(Sounds, MissingClipsAreSilentAndDoNotStopTheCaller) {
  SoundSource& s = source("Broken", "Sounds/Nope");
  EXPECT_NO_THROW(s.play());
  EXPECT_FALSE(s.is_playing());
  EXPECT_DOUBLE_EQ(s.clip_length(), 0.0);
  SoundSource& none = source("Empty", "");
  none.play();
  EXPECT_FALSE(none.is_playing());
  // The source has already failed to play its first clip and reported a length of 0, so set_clip()
  // must replace whatever that left behind.
  s.set_clip("Sounds/Half");
  s.play();
  EXPECT_TRUE(s.is_playing());
  EXPECT_DOUBLE_EQ(s.clip_length(), 0.5);
}

// A broken clip played every frame is one fault, not one a play; its file
// rewritten is read again.
TEST_F(Sounds, ABrokenClipIsOneFaultHoweverOftenItPlays) {
  content.write("resources/Sounds/Bad.wav", "RIFF....WAVEjunk");
  const std::filesystem::path trace = content.root / "trace.jsonl";
  ASSERT_TRUE(Trace::open(trace.string()));
  SoundSource& s = source("Horn", "Sounds/Bad");
  SoundSource& other = source("Other", "Sounds/Second");
  for (int i = 0; i < 20; ++i) {
    s.play();
    other.play_one_shot("Sounds/Bad");
    frames(1);
  }
  Trace::close();
  EXPECT_FALSE(s.is_playing());
  EXPECT_EQ(test::trace_events(trace, "fault").size(), 1u);
}

TEST_F(Sounds, NoListenerNoSound) {
  // Switches off the listener's object instead of the component; the voice still exists but cannot
  // be heard.
  ear->object().set_active(false);
  SoundSource& s = source("Alone", "Sounds/Second");
  s.play();
  EXPECT_FALSE(voices().at(0).audible());
}
