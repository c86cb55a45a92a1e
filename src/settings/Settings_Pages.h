#pragma once
// The tabs of a settings panel: each tab shows its page and hides the
// others, and the chosen tab shows its "Chosen" mark (a bar under it, so it
// reads without colour). The panel opens on the page it last showed in the
// scene, the first at the start.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

class Settings_Pages : public platform::Component {
 public:
  static constexpr const char* Chosen_Mark = "Chosen";

  std::vector<platform::Ref<platform::Button>> Tabs;        // one per page, in order
  std::vector<platform::Ref<platform::SceneObject>> Pages;  // shown one at a time
  int Current_Page = 0;

  static void fields(platform::FieldList<Settings_Pages>& f);

  void Show_Page(int page);

  void on_first_frame() override;
};
