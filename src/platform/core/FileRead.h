#pragma once
// The one way the game reads a file: saves, backups, scripts, scene files,
// templates, records, controllers, pictures, sounds and fonts. Only a
// regular file is read (a FIFO, a device, a socket or a folder is refused,
// and opening never waits on one), never more than the limit of its kind,
// in chunks of a bounded size, so no file can hang the game or fill its
// memory.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

enum class FileKind { save, script, scene, scene_list, resource, picture, sound, font };

// The most bytes a file of the kind may hold: 16 MiB for saves, scripts and
// JSON resources (templates, records, controllers), 64 MiB for scene files,
// pictures, sounds and fonts, 1 MiB for the scene list.
std::size_t max_file_bytes(FileKind kind);

struct FileReadError {
  enum class Why { none, missing, not_regular, too_large, unreadable };
  Why why = Why::none;
  // Why in words, to follow "cannot read FILE: ": "No such file or
  // directory", "it is a FIFO, not a regular file", "it is larger than 16 MiB".
  std::string message;
};

// The whole file; nullopt with error filled when it cannot be read.
std::optional<std::string> read_file(const std::filesystem::path& file, FileKind kind, FileReadError& error);

}  // namespace platform
