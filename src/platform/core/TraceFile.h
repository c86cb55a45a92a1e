#pragma once
// One engine's --trace file and the clock its lines carry. Off unless opened.
// Each line is one JSON object with "frame", "t" (game time since start) and
// "event", plus the event's own fields (Trace.h says how code writes one).
//
// Every line is written whole and checked. The first write that fails (a
// full disk, a closed pipe) is logged in one line and ends the trace there:
// what the file holds up to that point is whole lines only, and failed()
// tells the run to end with a non-zero exit code rather than report success.
#include <sys/types.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/core/Trace.h"

namespace platform {

class TraceFile {
 public:
  TraceFile() = default;
  ~TraceFile() { close(); }
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Creates or truncates the file. Never waits: a FIFO no one reads from is
  // refused. On failure returns false with the reason in `error`.
  bool open(const std::string& path, std::string& error);
  // The same, logging the reason.
  bool open(const std::string& path);
  // Returns false when a write or the close failed since open (failed()).
  bool close();
  bool is_open() const { return fd_ >= 0; }
  // True when a line could not be written since the last open.
  bool failed() const { return failed_; }
  // Set by the engine each frame so every line carries the same clock.
  void set_clock(std::uint64_t frame, double t);
  // One line: the clock, the event and its fields (a field named like one
  // of the line's own keys replaces it).
  void emit(const std::string& event, std::initializer_list<TraceField> fields = {});

 private:
  void stop_writing(int code);

  int fd_ = -1;
  std::string path_;
  bool regular_ = false;
  off_t whole_ = 0;  // bytes of whole lines written
  bool failed_ = false;
  std::uint64_t frame_ = 0;
  double t_ = 0.0;
};

}  // namespace platform
