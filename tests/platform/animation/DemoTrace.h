#pragma once
// Traces a button's handler and an animation event of the demo canvas
// (content/resources/Demo/Animated_Canvas).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace test {

class DemoTrace : public platform::Component {
 public:
  static void fields(platform::FieldList<DemoTrace>& f) {
    f.op("Play_Banner", &DemoTrace::Play_Banner);
    f.op("Banner_Shown", &DemoTrace::Banner_Shown);
  }
  // Button handler: traces which button ran it and starts the banner.
  void Play_Banner(const std::string& button);
  // The banner clip's event.
  void Banner_Shown(const std::string& how);
};

}  // namespace test
