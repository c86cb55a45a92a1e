#include "app/FrameFigures.h"

#include <sys/resource.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace curbside::app {

void FrameFigures::add(double logic_ms, double render_ms) {
  logic_.push_back(logic_ms);
  render_.push_back(render_ms);
  total_.push_back(logic_ms + render_ms);
}

// Takes the list by value because it sorts it, leaving the caller's in frame order. With 10
// values, p95 has rank ceil(9.5) = 10 and returns the largest. The clamp makes q = 0 return the
// smallest.
double FrameFigures::percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const double rank = std::ceil(q / 100.0 * static_cast<double>(values.size()));
  const std::size_t i = static_cast<std::size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size()))) - 1;
  return values[i];
}

double FrameFigures::peak_memory_mib() {
#ifdef __EMSCRIPTEN__
  // A page's WebAssembly memory only grows, so its size is its peak.
  return static_cast<double>(emscripten_get_heap_size()) / (1024.0 * 1024.0);
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is KiB on Linux
#endif
}

std::string FrameFigures::report(double first_frame_ms) const {
  auto line = [](const char* name, const std::vector<double>& v) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%-14s p50 %7.3f ms   p95 %7.3f ms   p99 %7.3f ms   max %7.3f ms\n", name,
                  percentile(v, 50), percentile(v, 95), percentile(v, 99), percentile(v, 100));
    return std::string(buf);
  };
  char head[120];
  std::snprintf(head, sizeof head, "frames         %zu\n", logic_.size());
  std::string out = head;
  out += line("logic+physics", logic_);
  out += line("rendering", render_);
  out += line("frame", total_);
  char tail[160];
  std::snprintf(tail, sizeof tail, "peak memory    %.1f MiB\nfirst frame    %.1f ms after start\n", peak_memory_mib(),
                first_frame_ms);
  out += tail;
  return out;
}

}  // namespace curbside::app
