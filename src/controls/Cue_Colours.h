#pragma once
// The colours of the drive's red and green cues, and the ones colour assist
// puts in their place: blue and orange, which stay apart in the commonest
// colour blindness (red against green) and in grey. The parking place's
// three state colours, the warning colour of the HUD's lamps and hit flash,
// and the HUD pictures that have an assist face of their own, named with
// Assist_Suffix ("HUD/Gas" -> "HUD/Gas_Assist").
#include <array>
#include <string>

#include "platform/core/Math.h"

struct Cue_Colours {
  static constexpr const char* Assist_Suffix = "_Assist";
  static constexpr std::array<const char*, 6> Assist_Pictures{"HUD/Gas",        "HUD/Brake",     "HUD/Handbrake",
                                                              "HUD/Gear_Track", "HUD/Time_Plus", "HUD/Time_Minus"};

  platform::Color place_empty;    // nothing has entered the place
  platform::Color place_entered;  // entered, the car not all inside
  platform::Color place_inside;   // all four corners inside
  platform::Color warning;        // a lit warning lamp, the hit flash

  static const Cue_Colours& Of(bool assist);
  // The picture to show for `sprite` in this palette: its assist face, or
  // back from one; any other picture as it is.
  static std::string Picture(const std::string& sprite, bool assist);
};
