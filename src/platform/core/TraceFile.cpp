#include "platform/core/TraceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace platform {
namespace {

std::string errno_text(int code) { return std::error_code(code, std::generic_category()).message(); }

// Returns 0, or the errno of the write that failed.
int write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

nlohmann::json as_json(const TraceValue& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<V, std::shared_ptr<const nlohmann::json>>) return *v;
        else return v;
      },
      value.value());
}

}  // namespace

bool TraceFile::open(const std::string& path, std::string& error) {
  close();
  path_.clear();
  regular_ = false;
  whole_ = 0;
  failed_ = false;
  // O_NONBLOCK for the open only: a FIFO without a reader fails at once
  // (ENXIO) instead of waiting for one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errno_text(errno);
    return false;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  struct stat st {};
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || ::fstat(fd, &st) != 0) {
    error = errno_text(errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  regular_ = S_ISREG(st.st_mode);
  return true;
}

bool TraceFile::open(const std::string& path) {
  std::string error;
  if (open(path, error)) return true;
  log_error("cannot open the trace file " + path + ": " + error);
  return false;
}

bool TraceFile::close() {
  const bool had_failed = failed_;
  if (fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR) {
    log_error("cannot write the trace file " + path_ + ": " + errno_text(errno));
    failed_ = true;
  }
  fd_ = -1;
  return !had_failed && !failed_;
}

void TraceFile::set_clock(std::uint64_t frame, double t) {
  frame_ = frame;
  t_ = t;
}

void TraceFile::stop_writing(int code) {
  log_error("cannot write the trace file " + path_ + ": " + errno_text(code) + "; the trace ends here");
  // A line cut short by a full disk would be read as a broken event: the
  // file keeps whole lines only.
  if (regular_ && ::ftruncate(fd_, whole_) != 0) {
    // Nothing more to do: the failure is already reported.
  }
  ::close(fd_);
  fd_ = -1;
  failed_ = true;
}

void TraceFile::emit(const std::string& event, std::initializer_list<TraceField> fields) {
  if (fd_ < 0) return;
  nlohmann::json line = nlohmann::json::object();
  line["frame"] = frame_;
  line["t"] = t_;
  line["event"] = event;
  for (const TraceField& f : fields) line[std::string(f.key)] = as_json(f.value);
  // Content can carry any bytes; a bad UTF-8 sequence must not throw here.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  if (const int code = write_all(fd_, text)) {
    stop_writing(code);
    return;
  }
  whole_ += static_cast<off_t>(text.size());
}

}  // namespace platform
