#include "persistence/Ghost_File.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/FileRead.h"

namespace fs = std::filesystem;

namespace {

constexpr char Magic[4] = {'C', 'B', 'G', 'H'};
constexpr float Turn_Units = 65536.0f / 360.0f;

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>((v >> (8 * k)) & 0xff));
}

std::uint16_t get16(const std::vector<std::uint8_t>& in, std::size_t at) {
  return static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
}

std::uint32_t get32(const std::vector<std::uint8_t>& in, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | in[at + static_cast<std::size_t>(k)];
  return v;
}

// A float's bits and back (the browser build's library has no std::bit_cast).
std::uint32_t float_bits(float f) {
  std::uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

float bits_float(std::uint32_t u) {
  float f = 0.0f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

std::uint32_t fnv1a(const std::uint8_t* data, std::size_t n) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

// A length in centimetres, held in range.
std::int16_t centimetres(float metres) {
  return static_cast<std::int16_t>(std::clamp(std::round(metres * 100.0f), -32767.0f, 32767.0f));
}

// An angle as a signed part of a turn: any angle wraps into -180..180.
std::int16_t turn_units(float degrees) {
  float a = std::remainder(degrees, 360.0f);
  return static_cast<std::int16_t>(std::clamp(std::round(a * Turn_Units), -32768.0f, 32767.0f));
}

}  // namespace

fs::path Ghost_File::Path(const fs::path& save_folder, int difficulty, int level_index) {
  return save_folder / "ghosts" / (std::to_string(difficulty) + "_" + std::to_string(level_index) + ".bin");
}

std::vector<std::uint8_t> Ghost_File::Encode() const {
  std::vector<std::uint8_t> out(std::begin(Magic), std::end(Magic));
  put16(out, Version);
  out.push_back(static_cast<std::uint8_t>(difficulty));
  out.push_back(static_cast<std::uint8_t>(level_index));
  out.push_back(static_cast<std::uint8_t>(car_index));
  out.push_back(0);
  put16(out, static_cast<std::uint16_t>(std::lround(Interval * 1000.0f)));
  put32(out, float_bits(seconds));
  put32(out, float_bits(start));
  const std::size_t n = std::min(poses.size(), Max_Poses);
  put32(out, static_cast<std::uint32_t>(n));
  std::vector<std::uint8_t> body;
  body.reserve(n * Pose_Bytes);
  for (std::size_t i = 0; i < n; ++i) {
    const Pose& p = poses[i];
    for (float v : {p.position.x, p.position.y, p.position.z}) put16(body, static_cast<std::uint16_t>(centimetres(v)));
    for (float v : {p.euler.y, p.euler.x, p.euler.z}) put16(body, static_cast<std::uint16_t>(turn_units(v)));
  }
  put32(out, fnv1a(body.data(), body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::optional<Ghost_File> Ghost_File::Decode(const std::vector<std::uint8_t>& in, int difficulty, int level_index,
                                             std::string& why) {
  if (in.size() < Header_Bytes) {
    why = "truncated (" + std::to_string(in.size()) + " bytes)";
    return std::nullopt;
  }
  if (!std::equal(std::begin(Magic), std::end(Magic), in.begin())) {
    why = "not a ghost file";
    return std::nullopt;
  }
  const std::uint16_t version = get16(in, 4);
  if (version != Version) {
    why = version > Version ? "from a newer version (" + std::to_string(version) + ")"
                            : "of an unknown version (" + std::to_string(version) + ")";
    return std::nullopt;
  }
  Ghost_File g;
  g.difficulty = in[6];
  g.level_index = in[7];
  g.car_index = in[8];
  if (g.difficulty != difficulty || g.level_index != level_index) {
    why = "the ghost of another level (" + std::to_string(g.difficulty) + "-" + std::to_string(g.level_index) + ")";
    return std::nullopt;
  }
  const std::uint32_t n = get32(in, 20);
  if (get16(in, 10) != std::lround(Interval * 1000.0f) || n < 2 || n > Max_Poses) {
    why = "holds " + std::to_string(n) + " poses at " + std::to_string(get16(in, 10)) + " ms";
    return std::nullopt;
  }
  if (in.size() != Header_Bytes + n * Pose_Bytes) {
    why = (in.size() < Header_Bytes + n * Pose_Bytes ? "truncated (" : "of the wrong size (") +
          std::to_string(in.size()) + " bytes for " + std::to_string(n) + " poses)";
    return std::nullopt;
  }
  g.seconds = bits_float(get32(in, 12));
  g.start = bits_float(get32(in, 16));
  if (!std::isfinite(g.seconds) || g.seconds <= 0.0f || !std::isfinite(g.start) || g.start < 0.0f) {
    why = "has no drive time";
    return std::nullopt;
  }
  if (fnv1a(in.data() + Header_Bytes, n * Pose_Bytes) != get32(in, 24)) {
    why = "damaged (its checksum does not match)";
    return std::nullopt;
  }
  g.poses.resize(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::size_t at = Header_Bytes + i * Pose_Bytes;
    auto value = [&](int k) { return static_cast<float>(static_cast<std::int16_t>(get16(in, at + 2 * static_cast<std::size_t>(k)))); };
    g.poses[i].position = {value(0) / 100.0f, value(1) / 100.0f, value(2) / 100.0f};
    g.poses[i].euler = {value(4) / Turn_Units, value(3) / Turn_Units, value(5) / Turn_Units};
  }
  return g;
}

std::optional<Ghost_File> Ghost_File::Read(const fs::path& file, int difficulty, int level_index, std::string& why) {
  platform::FileReadError error;
  const std::optional<std::string> text = platform::read_file(file, platform::FileKind::save, error);
  if (!text) {
    using Why = platform::FileReadError::Why;
    why = error.why == Why::missing       ? "missing"
          : error.why == Why::not_regular ? "not a file"
          : error.why == Why::too_large   ? "too big (" + error.message + ")"
                                          : "unreadable: " + error.message;
    return std::nullopt;
  }
  if (text->size() > Max_Bytes) {
    why = "too big (over " + std::to_string(Max_Bytes) + " bytes)";
    return std::nullopt;
  }
  return Decode(std::vector<std::uint8_t>(text->begin(), text->end()), difficulty, level_index, why);
}

bool Ghost_File::Write(const fs::path& file, std::string& why) const {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) {
    why = "cannot make " + file.parent_path().string() + ": " + ec.message();
    return false;
  }
  const fs::path temporary = file.string() + ".tmp";
  const std::vector<std::uint8_t> bytes = Encode();
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      fs::remove(temporary, ec);
      why = "cannot write " + temporary.string();
      return false;
    }
  }
  fs::rename(temporary, file, ec);
  if (ec) {
    fs::remove(temporary, ec);
    why = "cannot replace " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

Ghost_File::Pose Ghost_File::At(float t) const {
  if (poses.empty()) return {};
  const float f = (t - start) / Interval;
  if (f <= 0.0f) return poses.front();
  const auto i = static_cast<std::size_t>(f);
  if (i + 1 >= poses.size()) return poses.back();
  const float u = f - static_cast<float>(i);
  const Pose& a = poses[i];
  const Pose& b = poses[i + 1];
  Pose p;
  p.position = glm::mix(a.position, b.position, u);
  const platform::Quat q = glm::slerp(platform::quat_from_euler_degrees(a.euler), platform::quat_from_euler_degrees(b.euler), u);
  p.euler = platform::euler_degrees_from_quat(q);
  return p;
}
