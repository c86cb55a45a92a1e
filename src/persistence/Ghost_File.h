#pragma once
// The ghost of a level's best drive: the player car's pose ten times a
// second, kept beside the save as ghosts/<difficulty>_<level index>.bin.
//
// Poses rather than the inputs with the seed: a pose is 12 bytes ten times a
// second (about 7 KB for a minute's drive), against 28 bytes (4 quantised)
// sixty times a second for inputs, and a replay of the inputs retraces the
// drive only as long as nothing it touched moves differently (traffic,
// walkers, a kerb it scraped) and the car's physics never change.
//
// File (little-endian): "CBGH", version (u16), difficulty, level index, car
// index, 0 (u8 each), milliseconds between poses (u16, 100), the drive's
// seconds and the first pose's time (f32 each), the number of poses (u32),
// an FNV-1a checksum of the poses (u32), then per pose x, y, z in
// centimetres and yaw, pitch, roll in 1/65536 of a turn (i16 each). A file
// that is not one (too short or long, another magic, a newer or unknown
// version, a bad size, count, time or checksum) or that is another level's
// is refused with the reason; the game then drives on without a ghost.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

class Ghost_File {
 public:
  static constexpr std::uint16_t Version = 1;
  static constexpr float Interval = 0.1f;  // seconds between poses
  static constexpr std::size_t Header_Bytes = 28;
  static constexpr std::size_t Pose_Bytes = 12;
  // Ten minutes of poses: longer than any level's limit.
  static constexpr std::size_t Max_Poses = 6000;
  static constexpr std::size_t Max_Bytes = Header_Bytes + Max_Poses * Pose_Bytes;

  struct Pose {
    platform::Vec3 position{0.0f};
    platform::Vec3 euler{0.0f};  // degrees: pitch, yaw, roll
  };

  int difficulty = 0;
  int level_index = 0;
  int car_index = 0;
  float seconds = 0.0f;  // the drive's time
  float start = 0.0f;    // game time of the first pose since the drive began
  std::vector<Pose> poses;

  // ghosts/<difficulty>_<level index>.bin in the save folder.
  static std::filesystem::path Path(const std::filesystem::path& save_folder, int difficulty, int level_index);

  std::vector<std::uint8_t> Encode() const;
  // The ghost of that level in `bytes`, or none with `why` set.
  static std::optional<Ghost_File> Decode(const std::vector<std::uint8_t>& bytes, int difficulty, int level_index,
                                          std::string& why);

  // Reads a regular file of at most Max_Bytes (through the game's file
  // reader); none with `why` set when it is missing, unreadable, too big or
  // not that level's ghost.
  static std::optional<Ghost_File> Read(const std::filesystem::path& file, int difficulty, int level_index,
                                        std::string& why);
  // Writes the file whole or not at all (a temporary file renamed over it);
  // false with `why` set when it cannot.
  bool Write(const std::filesystem::path& file, std::string& why) const;

  // The pose at `t` seconds into the drive, between the two poses around it;
  // the first pose before the first, the last after the last.
  Pose At(float t) const;
};
