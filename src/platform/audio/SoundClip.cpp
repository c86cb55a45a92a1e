#include "platform/audio/SoundClip.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Fault.h"
#include "platform/core/FileRead.h"
#include "platform/resources/Resources.h"

namespace platform {

namespace {

std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint64_t le64(const unsigned char* p) { return le32(p) | static_cast<std::uint64_t>(le32(p + 4)) << 32; }

// A sound file read whole (within the reader's bound for sounds).
std::string sound_bytes(const std::filesystem::path& file, const std::string& name) {
  FileReadError error;
  std::optional<std::string> bytes = read_file(file, FileKind::sound, error);
  if (!bytes) throw Fault("cannot read sound " + name + ": " + error.message);
  return std::move(*bytes);
}

}  // namespace

SoundClip SoundClip::read_wav(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  const std::string bytes = sound_bytes(file, name);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::uint64_t file_size = bytes.size();
  if (file_size < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    throw Fault("sound " + name + " is not a WAV file");

  SoundClip clip;
  clip.file = file;
  bool have_format = false;
  int block_align = 0;
  std::uint64_t pos = 12;
  while (pos + 8 <= file_size) {
    const unsigned char* chunk = data + pos;
    const std::string id(reinterpret_cast<const char*>(chunk), 4);
    const std::uint64_t size = le32(chunk + 4);
    const std::uint64_t body = pos + 8;
    if (id == "fmt ") {
      if (size < 16) throw Fault("sound " + name + " has a short format chunk");
      std::array<unsigned char, 40> f{};
      const std::uint64_t n = std::min<std::uint64_t>(size, f.size());
      if (body + n > file_size) throw Fault("sound " + name + " is cut short");
      std::copy(data + body, data + body + n, f.begin());
      int format = le16(f.data());
      if (format == 0xFFFE && size >= 26) format = le16(f.data() + 24);  // extensible: the sub-format
      clip.channels = le16(f.data() + 2);
      clip.sample_rate = static_cast<int>(le32(f.data() + 4));
      block_align = le16(f.data() + 12);
      clip.bits_per_sample = le16(f.data() + 14);
      clip.floating_point = format == 3;
      if (format != 1 && format != 3) throw Fault("sound " + name + " is neither PCM nor float (format " + std::to_string(format) + ")");
      const int bits = clip.bits_per_sample;
      const bool bits_ok = clip.floating_point ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      if (!bits_ok || clip.channels < 1 || clip.channels > 8 || clip.sample_rate < 1000 || clip.sample_rate > 384000 ||
          block_align != clip.channels * bits / 8)
        throw Fault("sound " + name + " has an unsupported format");
      have_format = true;
    } else if (id == "data") {
      if (!have_format) throw Fault("sound " + name + " has its data before its format");
      const std::uint64_t present = std::min(size, file_size - body);
      clip.frames = present / static_cast<std::uint64_t>(block_align);
      return clip;
    }
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  throw Fault("sound " + name + (have_format ? " has no data" : " has no format chunk"));
}

SoundClip SoundClip::read_ogg(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  const std::string bytes = sound_bytes(file, name);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::uint64_t file_size = bytes.size();
  // Pages: "OggS", version 0, flags, granule position (8), serial (4),
  // sequence (4), checksum (4), segment count, segment sizes, body. The
  // first page's body is the identification header: "\x01vorbis", version
  // (4), channels, sample rate (4). A Vorbis page's granule position is the
  // number of samples decoded by its end.
  constexpr std::uint64_t no_position = ~std::uint64_t{0};
  SoundClip clip;
  clip.file = file;
  std::uint32_t serial = 0;
  bool have_length = false;
  std::uint64_t pos = 0;
  while (pos + 27 <= file_size) {
    const unsigned char* head = data + pos;
    if (bytes.compare(pos, 4, "OggS") != 0 || head[4] != 0) {
      if (pos == 0) throw Fault("sound " + name + " is not an Ogg file");
      break;  // damage after the last whole page
    }
    const std::uint64_t segments = head[26];
    const std::uint64_t body_start = pos + 27 + segments;
    if (body_start > file_size) break;
    std::uint64_t body = 0;
    for (std::uint64_t i = 0; i < segments; ++i) body += head[27 + i];
    if (body_start + body > file_size) break;  // cut short: only whole pages count
    if (pos == 0) {
      const unsigned char* id = data + body_start;
      if (body < 16 || id[0] != 1 || bytes.compare(body_start + 1, 6, "vorbis") != 0)
        throw Fault("sound " + name + " is not Ogg Vorbis");
      clip.channels = id[11];
      clip.sample_rate = static_cast<int>(le32(id + 12));
      if (clip.channels < 1 || clip.channels > 8 || clip.sample_rate < 1000 || clip.sample_rate > 384000)
        throw Fault("sound " + name + " has an unsupported format");
      serial = le32(head + 14);
    }
    const std::uint64_t position = le64(head + 6);
    if (le32(head + 14) == serial && position != no_position) {
      clip.frames = position;
      have_length = true;
    }
    pos = body_start + body;
  }
  if (clip.sample_rate == 0) throw Fault("sound " + name + " is not an Ogg file");
  if (!have_length || clip.frames == 0) throw Fault("sound " + name + " has no audio");
  return clip;
}

namespace {
// Keyed by the file's size and time too, so a file rewritten while the game
// runs (a tool, a test) is read again. A clip that cannot be played is kept
// as null: its fault is reported once, not at every play.
struct SoundClipCache {
  using Key = std::tuple<std::string, std::uintmax_t, long long>;
  std::map<Key, std::shared_ptr<const SoundClip>> clips;
};
}  // namespace

std::shared_ptr<const SoundClip> SoundClip::load(Engine& engine, const std::string& path) {
  const Resources& resources = engine.resources();
  const bool ogg = !resources.exists(path, ".wav") && resources.exists(path, ".ogg");
  const std::filesystem::path file = resources.file(path, ogg ? ".ogg" : ".wav");
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  const auto stamp = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
  auto& cache = engine.service<SoundClipCache>().clips;
  const SoundClipCache::Key key{file.string(), size, static_cast<long long>(stamp)};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<SoundClip> clip;
  try {
    clip = std::make_shared<SoundClip>(ogg ? read_ogg(file) : read_wav(file));
  } catch (const Fault&) {
    cache.emplace(key, nullptr);
    throw;
  }
  clip->path = path;
  cache.emplace(key, clip);
  return clip;
}

}  // namespace platform
