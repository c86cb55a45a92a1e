#pragma once
// Builds WAV files byte by byte for the audio tests.
#include <cstdint>
#include <string>
#include <vector>

namespace test {

inline void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void put16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}

struct Wav {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  std::uint32_t frames = 8000;
  // Goes in as it is, so the caller supplies its id, size and padding.
  std::string extra_chunk;          // a chunk written before "fmt "
  bool data_first = false;
  std::uint32_t data_size_override = 0;  // 0: the real size
  int block_align_error = 0;

  std::string bytes() const {
    const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8 + block_align_error);
    std::string fmt = "fmt ";
    put32(fmt, 16);
    put16(fmt, format);
    put16(fmt, channels);
    put32(fmt, rate);
    put32(fmt, rate * align);
    put16(fmt, align);
    put16(fmt, bits);
    const std::uint32_t data_bytes = frames * static_cast<std::uint32_t>(channels * bits / 8);
    std::string data = "data";
    put32(data, data_size_override ? data_size_override : data_bytes);
    data.append(data_bytes, '\0');
    std::string body = "WAVE" + extra_chunk + (data_first ? data + fmt : fmt + data);
    std::string out = "RIFF";
    put32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
  }
};

}  // namespace test

namespace test {

// An Ogg Vorbis stream's pages, with the identification header on the
// first and one page per granule position given (checksums left at 0: the
// game's reader does not check them; the mixer does).
struct Ogg {
  std::uint8_t channels = 1;
  std::uint32_t rate = 22050;
  std::string codec = "vorbis";
  std::vector<std::uint64_t> positions{0, 11025};  // the last is the length
  std::uint32_t serial = 7;

  static std::string page(std::uint64_t position, std::uint32_t serial, std::uint32_t sequence,
                          const std::string& body) {
    std::string p = "OggS";
    p.push_back('\0');
    p.push_back(sequence == 0 ? '\x02' : '\0');
    put32(p, static_cast<std::uint32_t>(position));
    put32(p, static_cast<std::uint32_t>(position >> 32));
    put32(p, serial);
    put32(p, sequence);
    put32(p, 0);
    std::string segments;
    std::size_t left = body.size();
    do {
      const std::size_t n = left < 255 ? left : 255;
      segments.push_back(static_cast<char>(n));
      left -= n;
    } while (left > 0 || segments.back() == '\xff');
    p.push_back(static_cast<char>(segments.size()));
    return p + segments + body;
  }

  std::string bytes() const {
    std::string id = "\x01" + codec;
    put32(id, 0);
    id.push_back(static_cast<char>(channels));
    put32(id, rate);
    put32(id, 0);
    put32(id, 128000);
    put32(id, 0);
    id += "\xb8\x01";
    std::string out;
    for (std::size_t i = 0; i < positions.size(); ++i)
      out += page(positions[i], serial, static_cast<std::uint32_t>(i), i == 0 ? id : std::string(300, 'a'));
    return out;
  }
};

}  // namespace test
