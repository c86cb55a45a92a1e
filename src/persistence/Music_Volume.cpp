/*
 * Turns the stored music setting into a volume and applies it to the scene's music player.
 */
#include "persistence/Music_Volume.h"

#include "persistence/Save_Manager.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Fault.h"
#include "platform/store/PreferenceStore.h"

float Music_Volume(const platform::Engine& engine) {
  return engine.store().get_int(Save_Keys::is_Music_On) == 1 ? Music_On_Volume : 0.0f;
}

// Sets the volume once, so it has to be called again after the setting changes or another scene
// brings its own player.
void Apply_Music_Volume(platform::Engine& engine) {
  platform::SceneObject* player = engine.scene().find("KEMANCi");
  if (!player) throw platform::Fault("no music player \"KEMANCi\" in the scene");
  auto* music = player->get_component<platform::SoundSource>();
  if (!music) throw platform::Fault("the music player \"KEMANCi\" has no sound source");
  music->volume = Music_Volume(engine);
}
