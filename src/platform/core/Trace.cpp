#include "platform/core/Trace.h"

#include <nlohmann/json.hpp>

#include "platform/core/Diagnostics.h"

namespace platform {

TraceValue::TraceValue(const nlohmann::json& j) : value_(std::make_shared<const nlohmann::json>(j)) {}

bool Trace::open(const std::string& path, std::string& error) { return Diagnostics::current().trace.open(path, error); }
bool Trace::open(const std::string& path) { return Diagnostics::current().trace.open(path); }
bool Trace::close() { return Diagnostics::current().trace.close(); }
bool Trace::is_open() { return Diagnostics::current().trace.is_open(); }
bool Trace::failed() { return Diagnostics::current().trace.failed(); }

void Trace::emit(const std::string& event, std::initializer_list<TraceField> fields) {
  Diagnostics::current().trace.emit(event, fields);
}

}  // namespace platform
