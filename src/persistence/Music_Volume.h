#pragma once
// The music option as the driving scene applies it. The session manager's
// Set_Music (on the driving scene's "_VexaSceneManager") sets the volume of
// the music source on the scene object "KEMANCi" to Music_Volume(), on its
// first frame and whenever the settings panel's music button is pressed.
inline constexpr float Music_On_Volume = 0.85f;

// Music_On_Volume when the stored "is_Music_On" is 1, else 0 (silent).
float Music_Volume();
