#include "app/PassCounters.h"

#include <cstdio>

namespace curbside::app {

namespace {
constexpr const char* pass_names[PassCounters::pass_count] = {"shadow", "mirrors", "depth", "main", "sky", "hud"};
}

PassCounters::~PassCounters() {
  if (query_) glDeleteQueries(1, &query_);
  if (passed_) glDeleteQueries(1, &passed_);
}

void PassCounters::enable(bool fragments) {
  enabled_ = true;
  asked_ = fragments;
  if (fragments && epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query")) {
    glGenQueries(1, &query_);
    glGenQueries(1, &passed_);
  }
}

void PassCounters::stop_query() {
  if (!query_running_) return;
  glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
  glEndQuery(GL_SAMPLES_PASSED);
  query_running_ = false;
  GLuint64 runs = 0, passed = 0;
  glGetQueryObjectui64v(query_, GL_QUERY_RESULT, &runs);
  glGetQueryObjectui64v(passed_, GL_QUERY_RESULT, &passed);
  frame_fragments_[static_cast<std::size_t>(current_)] += runs;
  frame_passed_[static_cast<std::size_t>(current_)] += passed;
}

void PassCounters::switch_to(Pass p) {
  if (!enabled_) return;
  stop_query();
  current_ = p;
  if (query_) {
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query_);
    glBeginQuery(GL_SAMPLES_PASSED, passed_);
    query_running_ = true;
  }
}

void PassCounters::end_frame() {
  if (!enabled_) return;
  stop_query();
  if (++ended_ > warm_up_frames) {
    for (std::size_t i = 0; i < frame_draws_.size(); ++i) {
      draws_[i] += frame_draws_[i];
      fragments_[i] += frame_fragments_[i];
      passed_totals_[i] += frame_passed_[i];
    }
    ++frames_;
  }
  frame_draws_ = {};
  frame_fragments_ = {};
  frame_passed_ = {};
}

std::string PassCounters::report() const {
  if (!enabled_ || frames_ == 0) return {};
  char head[80];
  std::snprintf(head, sizeof head, "by pass        frames %llu to %llu\n", static_cast<unsigned long long>(warm_up_frames + 1),
                static_cast<unsigned long long>(ended_));
  const double n = static_cast<double>(frames_);
  auto line = [&](const char* name, const std::array<std::uint64_t, pass_count>& v, double scale, const char* unit) {
    double total = 0.0;
    for (auto x : v) total += static_cast<double>(x);
    char buf[256];
    int len = std::snprintf(buf, sizeof buf, "%-14s %.*f%s (", name, scale == 1.0 ? 0 : 2, total / n / scale, unit);
    for (int i = 0; i < pass_count; ++i)
      len += std::snprintf(buf + len, sizeof buf - static_cast<std::size_t>(len), "%s%s %.*f", i ? ", " : "",
                           pass_names[i], scale == 1.0 ? 0 : 2, static_cast<double>(v[static_cast<std::size_t>(i)]) / n / scale);
    std::snprintf(buf + len, sizeof buf - static_cast<std::size_t>(len), ") a frame\n");
    return std::string(buf);
  };
  std::string out = head + line("draw calls", draws_, 1.0, "");
  if (query_) out += line("fragment runs", fragments_, 1e6, " M") + line("fragments drawn", passed_totals_, 1e6, " M");
  else if (asked_) out += "fragment runs  not counted (no GL_ARB_pipeline_statistics_query)\n";
  return out;
}

}  // namespace curbside::app
