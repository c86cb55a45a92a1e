/*
 * Assembles a whole WAV file in a string, from little-endian header fields and zero samples. A
 * default Wav is one valid second of silent 16-bit mono; a test changes single fields and calls
 * bytes(), which joins the chunks and takes the RIFF size from the finished body. The size
 * override and the alignment error change what the header claims, not how many sample bytes
 * follow.
 */
#pragma once
// Builds WAV files byte by byte for the audio tests.
#include <cstdint>
#include <string>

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
