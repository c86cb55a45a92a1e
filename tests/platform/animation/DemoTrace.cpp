/*
 * Play_Banner traces the button and starts the banner's animator, whose clip later raises the
 * event that Banner_Shown traces.
 */
#include "platform/animation/DemoTrace.h"

#include "platform/animation/Animator.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Trace.h"

namespace test {

CURBSIDE_COMPONENT(DemoTrace);

void DemoTrace::Play_Banner(const std::string& button) {
  platform::Trace::emit("demo_handler", {{"button", button}});
  auto& animator = platform::require(get_component<platform::Animator>(), "banner animator");
  // The canvas starts with this animator disabled, so it is switched on before Show is played.
  animator.set_enabled(true);
  animator.play("Show");
}

void DemoTrace::Banner_Shown(const std::string& how) { platform::Trace::emit("demo_clip_event", {{"how", how}}); }

}  // namespace test
