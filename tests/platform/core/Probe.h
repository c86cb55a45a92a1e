/*
 * Records callbacks as "label:event" strings in the order they arrive, so that tests can check
 * sequence as well as presence. All probes write to the same log and differ only by label. Setting
 * fault_in_frame makes on_frame follow target first, which faults if that handle is empty.
 */
#pragma once
// A component that writes every callback it gets into a shared log, for the
// engine's tests.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"

namespace test {

// The static inside an inline function is one object for the whole program; it keeps growing until
// a caller clears it.
inline std::vector<std::string>& probe_log() {
  static std::vector<std::string> log;
  return log;
}

class Probe : public platform::Component {
 public:
  std::string label = "probe";
  int value = 0;
  platform::Ref<platform::SceneObject> target;
  platform::Ref<Probe> partner;
  std::vector<platform::Ref<platform::SceneObject>> targets;
  bool fault_in_frame = false;

  static void fields(platform::FieldList<Probe>& f) {
    f.add("label", &Probe::label);
    f.add("value", &Probe::value);
    f.add("target", &Probe::target);
    f.add("partner", &Probe::partner);
    f.add("targets", &Probe::targets);
    f.add("fault_in_frame", &Probe::fault_in_frame);
  }

  void note(const char* what) { probe_log().push_back(label + ":" + what); }
  void on_create() override { note("create"); }
  void on_enable() override { note("enable"); }
  void on_disable() override { note("disable"); }
  void on_first_frame() override { note("first"); }
  void on_frame() override;
  void on_destroy() override { note("destroy"); }
};

}  // namespace test
