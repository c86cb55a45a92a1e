#pragma once
// A sound file (.wav, or .ogg: Ogg Vorbis, which the browser build ships to
// download less) as the audio objects need it: where it is and how long it
// plays. Only the headers are read here, to know the length; the app's mixer
// loads the samples. Clips are cached by file.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class Engine;

struct SoundClip {
  std::string path;             // resource path, "Sounds/Click"
  std::filesystem::path file;   // the checked file under the resources root
  int sample_rate = 0;
  int channels = 0;
  int bits_per_sample = 0;
  bool floating_point = false;  // IEEE float samples, else integer PCM
  std::uint64_t frames = 0;     // samples per channel

  double length() const { return sample_rate > 0 ? static_cast<double>(frames) / sample_rate : 0.0; }

  // PATH.wav through the resources root, else PATH.ogg; Fault when neither
  // is there or the file is not a sound this game can play (WAV of integer
  // PCM of 8, 16, 24 or 32 bits or of floats, or Ogg Vorbis). Clips are
  // cached per engine, and so is a clip that failed: loading it again gives
  // nullptr without another fault, until its file changes.
  static std::shared_ptr<const SoundClip> load(Engine& engine, const std::string& path);
  // Reads a WAV header. A data size beyond the end of the file (a file cut
  // short, or written by a streaming tool) counts what is really there.
  static SoundClip read_wav(const std::filesystem::path& file);
  // Reads an Ogg Vorbis stream's identification header and the position of
  // its last page, which is the length in samples. A file cut short counts
  // up to its last whole page.
  static SoundClip read_ogg(const std::filesystem::path& file);
};

}  // namespace platform
