#include "app/AudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/Log.h"

namespace curbside::app {

AudioOutput::AudioOutput(platform::Resources& resources) : resources_(&resources) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    platform::log_info(std::string("no sound device (") + SDL_GetError() + "); the game runs silent");
    return;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    platform::log_info(std::string("no sound device (") + Mix_GetError() + "); the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(32);
  open_ = true;
}

AudioOutput::~AudioOutput() {
  if (!open_) return;
  scene_changed();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::update(platform::Scene&) {}

void AudioOutput::set_paused(bool paused) {
  if (!open_) return;
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

void AudioOutput::scene_changed() {
  if (open_) Mix_HaltChannel(-1);
}

}  // namespace curbside::app
