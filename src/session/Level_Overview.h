#pragma once
// The whole level seen from straight above, for pictures of the levels
// (`curbside --overview`, tools/level-shots.sh's "top" mode): on its first
// frame it frames the level's start, turn points, blocks and parking place
// with a camera looking down, north at the top, which draws over the drive's
// cameras, and hides the HUD. It sits on the session manager's object in the
// driving scene and does nothing unless the command line asked for it.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

class Level_Overview : public platform::Component {
 public:
  // Metres of town shown round the level's parts, and the least the view
  // shows from top to bottom (a level in one street is not drawn huge).
  float margin = 14.0f;
  float least_height = 70.0f;

  static void fields(platform::FieldList<Level_Overview>& f) {
    f.add("margin", &Level_Overview::margin);
    f.add("least_height", &Level_Overview::least_height);
  }

  void on_first_frame() override;
};
