#include "settings/Settings_Pages.h"

#include "platform/core/Registry.h"

CURBSIDE_COMPONENT(Settings_Pages);

void Settings_Pages::fields(platform::FieldList<Settings_Pages>& f) {
  f.add("Tabs", &Settings_Pages::Tabs);
  f.add("Pages", &Settings_Pages::Pages);
  f.add("Current_Page", &Settings_Pages::Current_Page);
  f.op("Show_Page", &Settings_Pages::Show_Page);
}

// The pages are all there when the panel is made (its components find their
// controls in them), and go one at a time from the first frame on.
void Settings_Pages::on_first_frame() {
  const platform::Ref<Settings_Pages> self(this);
  for (std::size_t i = 0; i < Tabs.size(); ++i)
    if (platform::Button* tab = Tabs[i].get())
      tab->add_listener([self, i] {
        if (auto* pages = self.get()) pages->Show_Page(static_cast<int>(i));
      });
  Show_Page(Current_Page);
}

void Settings_Pages::Show_Page(int page) {
  if (page < 0 || page >= static_cast<int>(Pages.size())) page = 0;
  Current_Page = page;
  for (std::size_t i = 0; i < Pages.size(); ++i)
    if (platform::SceneObject* p = Pages[i].get()) p->set_active(static_cast<int>(i) == page);
  for (std::size_t i = 0; i < Tabs.size(); ++i)
    if (platform::Button* tab = Tabs[i].get())
      if (platform::SceneObject* mark = tab->object().find_child(Chosen_Mark))
        mark->set_active(static_cast<int>(i) == page);
}
