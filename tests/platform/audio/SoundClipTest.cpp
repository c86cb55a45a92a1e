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

// The browser build ships its sounds as Ogg Vorbis under the same paths.
TEST(SoundClips, OggVorbisLengthFromItsLastWholePage) {
  test::TempContent content;
  test::Ogg stereo;
  stereo.channels = 2;
  stereo.rate = 44100;
  stereo.positions = {0, 22050, 66150};
  test::Ogg unknown_end = stereo;  // a page without a position (a packet across pages) ends the stream
  unknown_end.positions = {0, 44100, ~std::uint64_t{0}};
  const std::string plain = test::Ogg{}.bytes();
  const std::string whole = stereo.bytes();
  const std::string cut = whole.substr(0, whole.size() - 10);
  // Another stream's pages in the same file count for nothing.
  const std::string other = plain + test::Ogg::page(88200, 99, 0, std::string(40, 'b'));
  struct Case {
    const char* name;
    std::string bytes;
    double length;
    int channels;
  };
  for (const Case& c : {Case{"plain", plain, 0.5, 1}, Case{"stereo", whole, 1.5, 2}, Case{"cut", cut, 0.5, 2},
                        Case{"unknown_end", unknown_end.bytes(), 1.0, 2}, Case{"other", other, 0.5, 1}}) {
    SCOPED_TRACE(c.name);
    content.write(std::string("resources/Sounds/") + c.name + ".ogg", c.bytes);
    Engine engine(content.config());
    auto clip = SoundClip::load(engine, std::string("Sounds/") + c.name);
    EXPECT_DOUBLE_EQ(clip->length(), c.length);
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_EQ(clip->file.extension(), ".ogg");
  }
}

TEST(SoundClips, OggFilesThatCannotPlayAreFaults) {
  test::TempContent content;
  test::Ogg opus;
  opus.codec = "Opusxx";
  test::Ogg no_length;
  no_length.positions = {0};
  test::Ogg silly_rate;
  silly_rate.rate = 7;
  const std::string plain = test::Ogg{}.bytes();
  const std::pair<const char*, std::string> cases[] = {
      {"opus", opus.bytes()}, {"no_length", no_length.bytes()}, {"silly_rate", silly_rate.bytes()},
      {"first_page_cut", plain.substr(0, 40)}, {"not_ogg", "OggX" + plain.substr(4)}};
  Engine engine(content.config());
  for (const auto& [name, bytes] : cases) {
    content.write(std::string("resources/Bad/") + name + ".ogg", bytes);
    EXPECT_THROW(SoundClip::load(engine, std::string("Bad/") + name), Fault) << name;
  }
}
