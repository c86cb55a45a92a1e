#include "persistence/Sound_Option.h"

#include "persistence/Save_Manager.h"
#include "platform/audio/SoundSource.h"
#include "platform/audio/UiSounds.h"
#include "platform/core/Engine.h"
#include "platform/store/PreferenceStore.h"

bool Sound_Is_On(const platform::Engine& engine) { return engine.store().get_int(Save_Keys::is_Volume_On) == 1; }

void Install_Ui_Sounds(platform::Engine& engine) {
  platform::UiSounds& sounds = platform::UiSounds::of(engine);
  sounds.click = Click_Sound;
  sounds.allowed = [&engine] { return Sound_Is_On(engine); };
}

void Play_Game_Sound(const platform::Engine& engine, platform::SoundSource* sound) {
  if (sound && Sound_Is_On(engine)) sound->play();
}
