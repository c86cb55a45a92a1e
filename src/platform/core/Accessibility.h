#pragma once
// How the player needs to read and watch, carried out by the platform in
// every scene: canvas text drawn larger (Text::runs, text_scale 1 to 1.5)
// and decorative animation held still (Animator::decorative, while
// reduced_motion is on). One per engine; the game sets it from its save
// when each scene starts and when the player changes it.
namespace platform {

class Engine;

struct Accessibility {
  static constexpr float min_text_scale = 1.0f;
  static constexpr float max_text_scale = 1.5f;

  float text_scale = 1.0f;
  bool reduced_motion = false;

  static Accessibility& of(Engine& engine);
};

}  // namespace platform
