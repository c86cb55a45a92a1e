#pragma once
// The win scene's result: the stars the drive won, its time, the level's
// best time and "NEW BEST" when this drive beat it. It reads the result the
// session manager recorded for the drive just won (Level_Records) and hides
// its panel after the tutorial, or when there is no result for the stored
// level (the scene opened on its own).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class Win_Result : public platform::Component {
 public:
  platform::Ref<platform::Image> Star_1;
  platform::Ref<platform::Image> Star_2;
  platform::Ref<platform::Image> Star_3;
  std::string Star_Won_Image;
  std::string Star_Missed_Image;
  platform::Ref<platform::Text> Time_Text;
  platform::Ref<platform::Text> Best_Text;
  platform::Ref<platform::SceneObject> New_Best;

  static void fields(platform::FieldList<Win_Result>& f);

  void on_first_frame() override;

  // "31.2 s": seconds with one decimal.
  static std::string Seconds_Text(float seconds);
};
