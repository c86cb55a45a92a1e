/*
 * Writes events to one stream shared by the whole process, stamping each with the clock last given
 * to set_clock, which must therefore run before the frame's events. With no file open, emitting
 * does nothing.
 */
#include "platform/core/Trace.h"

#include "platform/core/Log.h"

namespace platform {
namespace {
std::ofstream g_out;
std::uint64_t g_frame = 0;
double g_t = 0.0;
}  // namespace

bool Trace::open(const std::string& path) {
  g_out.close();
  g_out.open(path, std::ios::out | std::ios::trunc);
  if (!g_out) {
    log_error("cannot open trace file " + path);
    return false;
  }
  return true;
}

void Trace::close() { g_out.close(); }
bool Trace::is_open() { return g_out.is_open(); }

void Trace::set_clock(std::uint64_t frame, double t) {
  g_frame = frame;
  g_t = t;
}

void Trace::emit(const std::string& event, nlohmann::json fields) {
  if (!g_out.is_open()) return;
  nlohmann::json line = nlohmann::json::object();
  line["frame"] = g_frame;
  line["t"] = g_t;
  line["event"] = event;
  if (fields.is_object()) {
    // Copied last, so a field named "frame", "t" or "event" replaces the standard value.
    for (auto& [k, v] : fields.items()) line[k] = v;
  }
  // Content can carry any bytes; a bad UTF-8 sequence must not throw here.
  g_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Flushing each line keeps earlier events in the file if the process crashes.
  g_out.flush();
}

}  // namespace platform
