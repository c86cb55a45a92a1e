#pragma once
// A sound file (.wav) as the audio objects need it: where it is and how
// long it plays. Only the header is read here, to know the length; the app's
// mixer loads the samples. Clips are cached by file.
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

  // Through the resources root; Fault when missing or not a WAV file this
  // game can play (integer PCM of 8, 16, 24 or 32 bits, or float).
  // Clips are cached per engine, and so is a clip that failed: loading it
  // again gives nullptr without another fault, until its file changes.
  static std::shared_ptr<const SoundClip> load(Engine& engine, const std::string& path);
  // Reads a WAV header. A data size beyond the end of the file (a file cut
  // short, or written by a streaming tool) counts what is really there.
  static SoundClip read_wav(const std::filesystem::path& file);
};

}  // namespace platform
