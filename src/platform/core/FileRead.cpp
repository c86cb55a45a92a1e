#include "platform/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace platform {

namespace {

constexpr std::size_t MiB = std::size_t{1} << 20;
constexpr std::size_t chunk_bytes = 256 * 1024;

std::string errno_text(int code) { return std::error_code(code, std::generic_category()).message(); }

const char* file_type_name(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

std::string too_large(FileKind kind) {
  return "it is larger than " + std::to_string(max_file_bytes(kind) / MiB) + " MiB";
}

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() { ::close(fd); }
};

std::optional<std::string> fail(FileReadError& error, FileReadError::Why why, std::string message) {
  error.why = why;
  error.message = std::move(message);
  return std::nullopt;
}

}  // namespace

std::size_t max_file_bytes(FileKind kind) {
  switch (kind) {
    case FileKind::save: return 16 * MiB;
    case FileKind::script: return 16 * MiB;
    case FileKind::resource: return 16 * MiB;
    case FileKind::scene: return 64 * MiB;
    case FileKind::picture: return 64 * MiB;
    case FileKind::sound: return 64 * MiB;
    case FileKind::font: return 64 * MiB;
    case FileKind::scene_list: return 1 * MiB;
  }
  return 16 * MiB;
}

std::optional<std::string> read_file(const std::filesystem::path& file, FileKind kind, FileReadError& error) {
  error = FileReadError{};
  using Why = FileReadError::Why;
  // O_NONBLOCK: a FIFO without a writer, or a device, would otherwise hold
  // the open; what it is is known only once it is open.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    // A socket, or a device with no driver, cannot even be opened.
    struct stat st {};
    if (code == ENXIO && ::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      return fail(error, Why::not_regular, std::string("it is ") + file_type_name(st.st_mode) + ", not a regular file");
    return fail(error, code == ENOENT ? Why::missing : Why::unreadable, errno_text(code));
  }
  const Descriptor closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(error, Why::unreadable, errno_text(errno));
  if (!S_ISREG(st.st_mode))
    return fail(error, Why::not_regular, std::string("it is ") + file_type_name(st.st_mode) + ", not a regular file");
  const std::size_t limit = max_file_bytes(kind);
  if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > limit) return fail(error, Why::too_large, too_large(kind));

  // The size is a hint only: the file may grow or shrink while it is read.
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  for (;;) {
    const std::size_t used = bytes.size();
    // One byte past the limit tells a file at the limit from a larger one.
    const std::size_t want = std::min(chunk_bytes, limit + 1 - used);
    bytes.resize(used + want);
    const ssize_t n = ::read(fd, bytes.data() + used, want);
    if (n < 0) {
      bytes.resize(used);
      if (errno == EINTR) continue;
      return fail(error, Why::unreadable, errno_text(errno));
    }
    bytes.resize(used + static_cast<std::size_t>(n));
    if (n == 0) break;
    if (bytes.size() > limit) return fail(error, Why::too_large, too_large(kind));
  }
  return bytes;
}

}  // namespace platform
