// WAV headers: the length of a clip, and files the game cannot play.
#include <gtest/gtest.h>

#include "platform/audio/SoundClip.h"
#include "platform/audio/WavBytes.h"
#include "platform/core/Engine.h"
#include "platform/core/Fault.h"
#include "platform/render/TempContent.h"

using namespace platform;

// Each case writes one WAV variant, loads it by its path without the extension and expects frames
// divided by rate as its length: stereo24 has 22050 frames at 44100 per second, so 0.5 s.
TEST(SoundClips, LengthFromTheHeader) {
  test::TempContent content;
  std::string odd_chunk = "LIST";
  // The size counts only the three bytes of abc, not the padding byte. A reader that skips just
  // three bytes would look for the next chunk one byte too early.
  test::put32(odd_chunk, 3);
  odd_chunk += "abc";
  odd_chunk.push_back('\0');  // padding to an even size
  struct Case {
    const char* name;
    test::Wav wav;
    double length;
    int channels, bits;
  };
  test::Wav stereo24;
  stereo24.channels = 2;
  stereo24.rate = 44100;
  stereo24.bits = 24;
  stereo24.frames = 22050;
  test::Wav floats;
  floats.format = 3;
  floats.rate = 22050;
  floats.bits = 32;
  floats.frames = 11025;
  test::Wav padded;
  padded.extra_chunk = odd_chunk;
  test::Wav streamed;  // a writer that never filled in the data size
  // The length must then come from the bytes really present: 16000 bytes at 2 per frame are 8000
  // frames, or 1 s at the default rate.
  streamed.data_size_override = 0xFFFFFFFFu;
  for (const Case& c : {Case{"plain", test::Wav{}, 1.0, 1, 16}, Case{"stereo24", stereo24, 0.5, 2, 24},
                        Case{"float", floats, 0.5, 1, 32}, Case{"padded", padded, 1.0, 1, 16},
                        Case{"streamed", streamed, 1.0, 1, 16}}) {
    SCOPED_TRACE(c.name);
    content.write(std::string("resources/Sounds/") + c.name + ".wav", c.wav.bytes());
    Engine engine(content.config());
    auto clip = SoundClip::load(engine, std::string("Sounds/") + c.name);
    EXPECT_DOUBLE_EQ(clip->length(), c.length);
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_EQ(clip->bits_per_sample, c.bits);
    EXPECT_EQ(clip->path, std::string("Sounds/") + c.name);
  }
}

TEST(SoundClips, FilesThatCannotPlayAreFaults) {
  test::TempContent content;
  test::Wav adpcm;
  adpcm.format = 2;
  test::Wav misaligned;
  misaligned.block_align_error = 1;
  test::Wav data_first;
  data_first.data_first = true;
  test::Wav silly_rate;
  silly_rate.rate = 7;
  // misaligned claims 3 bytes per frame where 16-bit mono takes 2. no_data keeps 36 bytes, the 12
  // of the RIFF header and the 24 of the fmt chunk, so it ends just before the data chunk.
  const std::pair<const char*, std::string> cases[] = {
      {"text", "not a sound at all"}, {"short", "RIFF"}, {"adpcm", adpcm.bytes()},
      {"misaligned", misaligned.bytes()}, {"data_first", data_first.bytes()}, {"silly_rate", silly_rate.bytes()},
      {"no_data", test::Wav{}.bytes().substr(0, 36)}};
  Engine engine(content.config());
  for (const auto& [name, bytes] : cases) {
    content.write(std::string("resources/Bad/") + name + ".wav", bytes);
    EXPECT_THROW(SoundClip::load(engine, std::string("Bad/") + name), Fault) << name;
  }
  EXPECT_THROW(SoundClip::load(engine, "Bad/missing"), Fault);
}

TEST(SoundClips, TheGamesSoundsLoad) {
  EngineConfig config;
  config.content_root = std::string(CURBSIDE_SOURCE_DIR) + "/content";
  Engine engine(config);
  for (const auto& [name, length] : std::vector<std::pair<std::string, double>>{
           {"Engine_Loop", 1.0}, {"Click", 0.04}, {"Pickup", 0.45}, {"Crash", 0.8}, {"Music_Loop", 8.0}}) {
    auto clip = SoundClip::load(engine, "Sounds/" + name);
    // A file holds a whole number of frames, so the length is compared within 1 ms, about 22
    // frames at this rate.
    EXPECT_NEAR(clip->length(), length, 1e-3) << name;
    EXPECT_EQ(clip->sample_rate, 22050) << name;
  }
}
