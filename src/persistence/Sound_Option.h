#pragma once
// The sound option ("is_Volume_On") as the sounds of the user interface
// follow it: the click of every control and the garage's purchase sounds
// (platform::UiSounds) sound only while it is 1. It is read at each sound,
// so a press of the settings panel's sound button counts from the next
// click on. The runner installs it once per engine, before the first scene.
// The drive's own one-off sounds (the countdown's tick, a loss) follow it
// the same way.
namespace platform {
class Engine;
class SoundSource;
}

inline constexpr const char* Click_Sound = "Sounds/Click";

// The stored sound option is on.
bool Sound_Is_On(const platform::Engine& engine);

// Gives the engine's UI sounds the click and ties them to the sound option.
void Install_Ui_Sounds(platform::Engine& engine);

// Plays one of the game's one-off sounds when the sound option is on;
// nothing when the source is missing.
void Play_Game_Sound(const platform::Engine& engine, platform::SoundSource* sound);
