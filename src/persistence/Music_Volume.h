#pragma once
// The music option as the driving scene applies it. The session manager's
// Set_Music calls Apply_Music_Volume on its first frame and whenever the
// settings panel's music button is pressed in the driving scene.
namespace platform {
class Engine;
}

inline constexpr float Music_On_Volume = 0.85f;

// Music_On_Volume when the stored "is_Music_On" is 1, else 0 (silent).
float Music_Volume(const platform::Engine& engine);

// Sets the volume of the music source on the active scene's object
// "KEMANCi" to Music_Volume(). A Fault when that object or its source is
// missing: the music stays as it was.
void Apply_Music_Volume(platform::Engine& engine);
