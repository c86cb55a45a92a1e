#include "controls/Cue_Colours.h"

#include <algorithm>

#include "platform/render/NamedColors.h"

const Cue_Colours& Cue_Colours::Of(bool assist) {
  // The usual palette is the platform's named colours: the parking place is
  // "green" as the car's gear update compares it.
  static const Cue_Colours usual{platform::colors::yellow, platform::colors::red, platform::colors::green,
                                 platform::colors::red};
  // Okabe and Ito's palette for colour-blind readers: yellow, vermilion, blue.
  static const Cue_Colours assisted{platform::colors::yellow, platform::Color(0.9f, 0.38f, 0.0f, 1.0f),
                                    platform::Color(0.0f, 0.45f, 0.9f, 1.0f), platform::Color(1.0f, 0.55f, 0.05f, 1.0f)};
  return assist ? assisted : usual;
}

std::string Cue_Colours::Picture(const std::string& sprite, bool assist) {
  const std::string suffix = Assist_Suffix;
  const bool is_assist = sprite.size() > suffix.size() && sprite.ends_with(suffix);
  const std::string base = is_assist ? sprite.substr(0, sprite.size() - suffix.size()) : sprite;
  const bool listed = std::find(Assist_Pictures.begin(), Assist_Pictures.end(), base) != Assist_Pictures.end();
  if (!listed) return sprite;
  return assist ? base + suffix : base;
}
