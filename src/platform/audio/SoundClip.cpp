#include "platform/audio/SoundClip.h"

#include <array>
#include <fstream>
#include <map>
#include <string>
#include <tuple>

#include "platform/core/Engine.h"
#include "platform/core/Fault.h"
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

// The first four bytes of a file ("RIFF", "OggS"); empty when shorter.
std::string magic_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<char, 4> m{};
  if (!in.read(m.data(), 4)) return {};
  return std::string(m.begin(), m.end());
}

// The file opened for reading, and its size; a Fault when it cannot be.
std::ifstream open_sound(const std::filesystem::path& file, std::uint64_t& size) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Fault("cannot open sound " + file.filename().string());
  in.seekg(0, std::ios::end);
  size = static_cast<std::uint64_t>(in.tellg());
  in.seekg(0);
  return in;
}

}  // namespace

SoundClip SoundClip::read_wav(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  std::uint64_t file_size = 0;
  std::ifstream in = open_sound(file, file_size);
  std::array<unsigned char, 12> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), 12) || std::string(head.begin(), head.begin() + 4) != "RIFF" ||
      std::string(head.begin() + 8, head.end()) != "WAVE")
    throw Fault("sound " + name + " is not a WAV file");

  SoundClip clip;
  clip.file = file;
  bool have_format = false;
  int block_align = 0;
  std::uint64_t pos = 12;
  while (pos + 8 <= file_size) {
    std::array<unsigned char, 8> chunk{};
    in.seekg(static_cast<std::streamoff>(pos));
    if (!in.read(reinterpret_cast<char*>(chunk.data()), 8)) break;
    const std::string id(chunk.begin(), chunk.begin() + 4);
    const std::uint64_t size = le32(chunk.data() + 4);
    const std::uint64_t body = pos + 8;
    if (id == "fmt ") {
      if (size < 16) throw Fault("sound " + name + " has a short format chunk");
      std::array<unsigned char, 40> f{};
      const auto n = static_cast<std::streamsize>(std::min<std::uint64_t>(size, f.size()));
      if (!in.read(reinterpret_cast<char*>(f.data()), n)) throw Fault("sound " + name + " is cut short");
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
  std::uint64_t file_size = 0;
  std::ifstream in = open_sound(file, file_size);
  SoundClip clip;
  clip.file = file;
  // Pages: "OggS", version 0, flags, granule position (8), serial (4),
  // sequence (4), checksum (4), segment count, segment sizes, body. The
  // first page's body is the identification header: "\x01vorbis", version
  // (4), channels, sample rate (4). A Vorbis page's granule position is the
  // number of samples decoded by its end.
  constexpr std::uint64_t no_position = ~std::uint64_t{0};
  std::uint32_t serial = 0;
  bool have_length = false;
  std::uint64_t pos = 0;
  while (pos + 27 <= file_size) {
    std::array<unsigned char, 27 + 255> head{};
    in.seekg(static_cast<std::streamoff>(pos));
    if (!in.read(reinterpret_cast<char*>(head.data()), 27)) break;
    if (std::string(head.begin(), head.begin() + 4) != "OggS" || head[4] != 0) {
      if (pos == 0) throw Fault("sound " + name + " is not an Ogg file");
      break;  // damage after the last whole page
    }
    const int segments = head[26];
    if (!in.read(reinterpret_cast<char*>(head.data() + 27), segments)) break;
    std::uint64_t body = 0;
    for (int i = 0; i < segments; ++i) body += head[27 + static_cast<std::size_t>(i)];
    const std::uint64_t body_start = pos + 27 + static_cast<std::uint64_t>(segments);
    if (body_start + body > file_size) break;  // cut short: only whole pages count
    if (pos == 0) {
      std::array<unsigned char, 16> id{};
      if (body < id.size() || !in.read(reinterpret_cast<char*>(id.data()), id.size()) || id[0] != 1 ||
          std::string(id.begin() + 1, id.begin() + 7) != "vorbis")
        throw Fault("sound " + name + " is not Ogg Vorbis");
      clip.channels = id[11];
      clip.sample_rate = static_cast<int>(le32(id.data() + 12));
      if (clip.channels < 1 || clip.channels > 8 || clip.sample_rate < 1000 || clip.sample_rate > 384000)
        throw Fault("sound " + name + " has an unsupported format");
      serial = le32(head.data() + 14);
    }
    const std::uint64_t position = le64(head.data() + 6);
    if (le32(head.data() + 14) == serial && position != no_position) {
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
// runs (a tool, a test) is read again.
struct SoundClipCache {
  using Key = std::tuple<std::string, std::uintmax_t, long long>;
  std::map<Key, std::shared_ptr<const SoundClip>> clips;
};
}  // namespace

std::shared_ptr<const SoundClip> SoundClip::load(Engine& engine, const std::string& path) {
  const Resources& resources = engine.resources();
  const std::filesystem::path file =
      resources.exists(path, ".wav") || !resources.exists(path, ".ogg") ? resources.file(path, ".wav")
                                                                        : resources.file(path, ".ogg");
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  const auto stamp = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
  auto& cache = engine.service<SoundClipCache>().clips;
  const SoundClipCache::Key key{file.string(), size, static_cast<long long>(stamp)};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto clip = std::make_shared<SoundClip>(magic_of(file) == "OggS" ? read_ogg(file) : read_wav(file));
  clip->path = path;
  cache.emplace(key, clip);
  return clip;
}

}  // namespace platform
