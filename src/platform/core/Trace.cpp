#include "platform/core/Trace.h"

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

struct TraceFile {
  int fd = -1;
  std::string path;
  bool regular = false;
  off_t whole = 0;  // bytes of whole lines written
  bool failed = false;
};
TraceFile g_file;
std::uint64_t g_frame = 0;
double g_t = 0.0;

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

void stop_writing(int code) {
  log_error("cannot write the trace file " + g_file.path + ": " + errno_text(code) + "; the trace ends here");
  // A line cut short by a full disk would be read as a broken event: the
  // file keeps whole lines only.
  if (g_file.regular && ::ftruncate(g_file.fd, g_file.whole) != 0) {
    // Nothing more to do: the failure is already reported.
  }
  ::close(g_file.fd);
  g_file.fd = -1;
  g_file.failed = true;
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

TraceValue::TraceValue(const nlohmann::json& j) : value_(std::make_shared<const nlohmann::json>(j)) {}

bool Trace::open(const std::string& path, std::string& error) {
  close();
  g_file = TraceFile{};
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
  g_file.fd = fd;
  g_file.path = path;
  g_file.regular = S_ISREG(st.st_mode);
  return true;
}

bool Trace::open(const std::string& path) {
  std::string error;
  if (open(path, error)) return true;
  log_error("cannot open the trace file " + path + ": " + error);
  return false;
}

bool Trace::close() {
  const bool failed = g_file.failed;
  if (g_file.fd >= 0 && ::close(g_file.fd) != 0 && errno != EINTR) {
    log_error("cannot write the trace file " + g_file.path + ": " + errno_text(errno));
    g_file.failed = true;
  }
  g_file.fd = -1;
  return !failed && !g_file.failed;
}

bool Trace::is_open() { return g_file.fd >= 0; }
bool Trace::failed() { return g_file.failed; }

void Trace::set_clock(std::uint64_t frame, double t) {
  g_frame = frame;
  g_t = t;
}

void Trace::emit(const std::string& event, std::initializer_list<TraceField> fields) {
  if (g_file.fd < 0) return;
  nlohmann::json line = nlohmann::json::object();
  line["frame"] = g_frame;
  line["t"] = g_t;
  line["event"] = event;
  for (const TraceField& f : fields) line[std::string(f.key)] = as_json(f.value);
  // Content can carry any bytes; a bad UTF-8 sequence must not throw here.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  if (const int code = write_all(g_file.fd, text)) {
    stop_writing(code);
    return;
  }
  g_file.whole += static_cast<off_t>(text.size());
}

}  // namespace platform
