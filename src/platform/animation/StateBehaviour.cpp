/*
 * Maps type names to factories: add_type fills the table, and make builds a new instance or throws
 * Fault for an unknown name.
 */
#include "platform/animation/StateBehaviour.h"

#include <map>

#include "platform/core/Fault.h"

namespace platform {

namespace {
std::map<std::string, StateBehaviour::Factory>& types() {
  // Created on first use, so registrations during static initialisation work in any order.
  static std::map<std::string, StateBehaviour::Factory> t;
  return t;
}
}  // namespace

bool StateBehaviour::add_type(const std::string& name, Factory make) {
  types()[name] = std::move(make);
  return true;
}

std::unique_ptr<StateBehaviour> StateBehaviour::make(const std::string& name) {
  auto it = types().find(name);
  if (it == types().end()) throw Fault("unknown state behaviour \"" + name + "\"");
  return it->second();
}

}  // namespace platform
