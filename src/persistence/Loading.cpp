/*
 * Seeds the save values, then runs a sequence that moves the progress bar once per frame until the
 * next scene has loaded.
 */
#include "persistence/Loading.h"

#include <algorithm>

#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/PreferenceStore.h"

CURBSIDE_COMPONENT(Loading);

void Loading::on_create() { Save_Manager::Set_Save_System(engine()); }

void Loading::on_first_frame() {
  // Tests only that the key exists; its value plays no part.
  const bool drove_before = engine().store().has(Save_Keys::tutorialfinished);
  start_sequence(LoadSceneAsync(drove_before ? Routing_Scene_Position : First_Drive_Position));
}

platform::Sequence Loading::LoadSceneAsync(int sceneId) {
  const auto load = engine().load_scene_async(sceneId);
  while (!load->done) {
    loadbar->set_value(Bar_Value(load->progress));
    co_await platform::next_frame();
  }
}

// A progress of 0.45 gives 0.5, and anything above 0.9 is held at 1.
float Loading::Bar_Value(float progress) { return std::clamp(progress / 0.9f, 0.0f, 1.0f); }
