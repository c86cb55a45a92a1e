#include "cards/Level_Manager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "cards/Animation_Card.h"
#include "persistence/Player_Options.h"
#include "persistence/Save_Manager.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiEventSystem.h"

CURBSIDE_COMPONENT(Level_Manager);

using platform::SceneObject;

namespace {

// The button a pick reads: a direct child of the card, the first in
// hierarchy order.
platform::Button& Card_Button(const SceneObject& card) {
  // Select_Card_Func takes the pressed button's parent as the card, so a button nested deeper
  // would lead it to the wrong object.
  for (auto* button : card.get_components_in_children<platform::Button>(true))
    if (button->object().parent() == &card) return *button;
  throw platform::Fault("card " + card.name() + " has no button of its own");
}

// Keeps its look when it stops taking taps.
void Stop_Taps(platform::Button& button) {
  // Copied before the button is switched off, so that refresh_tint() finds the normal colour in
  // the disabled state.
  button.colors.disabled = button.colors.normal;
  button.set_interactable(false);
  button.refresh_tint();
}

void Play(platform::Scene& scene, const std::string& object_name) {
  SceneObject* holder = scene.find(object_name);
  platform::require(holder ? holder->get_component<platform::SoundSource>() : nullptr,
                    "sound source on \"" + object_name + "\"")
      .play();
}

}  // namespace

void Level_Manager::fields(platform::FieldList<Level_Manager>& f) {
  f.add("Base_Card", &Level_Manager::Base_Card);
  f.add("Panel", &Level_Manager::Panel);
  f.add("Loading_Image", &Level_Manager::Loading_Image);
  f.add("level_1_card_count", &Level_Manager::level_1_card_count);
  f.add("level_2_card_count", &Level_Manager::level_2_card_count);
  f.add("level_3_card_count", &Level_Manager::level_3_card_count);
  f.add("level_4_card_count", &Level_Manager::level_4_card_count);
  f.add("level_5_card_count", &Level_Manager::level_5_card_count);
  f.add("Card_Levels_to_Spawn", &Level_Manager::Card_Levels_to_Spawn);
  f.add("Spawned_Card_Animators", &Level_Manager::Spawned_Card_Animators);
  f.add("is_Level_Selected", &Level_Manager::is_Level_Selected);
  f.add("for_SceneManager", &Level_Manager::for_SceneManager);
  f.add("selected_level", &Level_Manager::selected_level);
  f.add("selected_card_index", &Level_Manager::selected_card_index);
  f.add("Garage_Button", &Level_Manager::Garage_Button);
  f.add("Pick_Hint", &Level_Manager::Pick_Hint);
  f.op("Select_Card_Func", &Level_Manager::Select_Card_Func);
  f.op("Load_Garage_Scene", &Level_Manager::Load_Garage_Scene);
}

// Positions count from 0 but the animation files from 1: the object "Card_0" uses
// "Animations/Card_1_Controller".
std::string Level_Manager::Entry_Controller_Path(int position) {
  return "Animations/Card_" + std::to_string(position + 1) + "_Controller";
}

std::string Level_Manager::True_Controller_Path(int position) {
  return "Animations/Card_" + std::to_string(position + 1) + "_True_Controller";
}

std::string Level_Manager::False_Controller_Path(int position) {
  return "Animations/Card_" + std::to_string(position + 1) + "_False_Controller";
}

std::string Level_Manager::Face_Picture(int level) { return "level_" + std::to_string(level); }

// --- The deal ------------------------------------------------------------------------

void Level_Manager::on_first_frame() {
  // With this flag set the component deals nothing and adds no listener.
  if (for_SceneManager) return;
  // A scene entered with the clock stopped would otherwise hang, as the card turns advance by the
  // scaled dt.
  if (engine().time_scale() == 0.0f) engine().set_time_scale(1.0f);
  // The order matters: on a first run the defaults put five level-1 cards in the store, which the
  // next two calls read and shuffle.
  Set_First_Run_Defaults();
  Read_Card_Counts();
  Randomize_Cards();
  platform::Trace::emit("card_deal", {{"levels", Card_Levels_to_Spawn}});
  Spawned_Card_Animators.clear();
  for (int p = 0; p < Card_Positions; ++p) {
    const std::string place = "Level_Manager: card " + std::to_string(p);
    // Guarded card by card, so one that cannot be built leaves the rest of the hand in place.
    platform::guarded(place.c_str(), [&] { Initiate_Level_Card(Card_Levels_to_Spawn.at(static_cast<std::size_t>(p)), p); });
  }
  start_sequence(Play_Deal_Sound());
  SceneObject* garage = scene().find("Garage_Button");
  Garage_Button.reset(garage ? garage->get_component<platform::Button>() : nullptr);
  // The listener holds a Ref and checks it, so a tap after the manager is gone does nothing.
  Garage_Button->add_listener([self = platform::Ref<Level_Manager>(this)] {
    if (auto* manager = self.get()) manager->Load_Garage_Scene();
  });
}

// Written only where absent and not flushed; the first row is tested before
// the third writes "Level_1_Card_Count".
void Level_Manager::Set_First_Run_Defaults() {
  platform::PreferenceStore& store = engine().store();
  // The key tested need not be the key written. The first row tests the level-1 card count, so a
  // store without card counts has its difficulty set to 1 even if one was there.
  auto seed = [&](const char* key, const char* when_absent, int value) {
    if (!store.has(when_absent)) store.set_int(key, value);
  };
  seed(Save_Keys::Selected_Level_Difficulty, Save_Keys::Card_Count_Keys[0], 1);
  seed(Save_Keys::Is_Blocks_Exist, Save_Keys::Is_Blocks_Exist, 1);
  seed(Save_Keys::Card_Count_Keys[0], Save_Keys::Card_Count_Keys[0], 5);
  for (int level = 2; level <= 5; ++level)
    seed(Save_Keys::Card_Count_Keys[level - 1], Save_Keys::Card_Count_Keys[level - 1], 0);
  for (const char* key : {Save_Keys::Time_Mission_Index, Save_Keys::Level_Mission_Index, Save_Keys::Unstopped_Play_Index,
                          Save_Keys::Kilometer_Mission_Index, Save_Keys::Parking_Mission_Index})
    seed(key, key, 0);
}

void Level_Manager::Read_Card_Counts() {
  const platform::PreferenceStore& store = engine().store();
  // Level n sits at index n - 1, in the same order as Card_Count_Keys.
  int* counts[] = {&level_1_card_count, &level_2_card_count, &level_3_card_count, &level_4_card_count,
                   &level_5_card_count};
  for (int level = 1; level <= 5; ++level) *counts[level - 1] = store.get_int(Save_Keys::Card_Count_Keys[level - 1]);
}

void Level_Manager::Randomize_Cards() {
  Card_Levels_to_Spawn.clear();
  const int counts[] = {level_1_card_count, level_2_card_count, level_3_card_count, level_4_card_count,
                        level_5_card_count};
  for (int level = 5; level >= 1; --level)
    for (int k = 0; k < counts[level - 1] && Card_Levels_to_Spawn.size() < Card_Positions; ++k)
      Card_Levels_to_Spawn.push_back(level);
  // The moves of a drive keep five cards; a save that holds fewer (damaged
  // by hand or by an older version) still gets a full hand to pick from,
  // and the store gets that hand too, so that a won level has its card to
  // move.
  if (Card_Levels_to_Spawn.size() < Card_Positions) {
    platform::log_warn("the stored level cards make fewer than five; the hand is filled up with level-1 cards");
    Card_Levels_to_Spawn.resize(Card_Positions, 1);
    std::array<int, 5> hand{};
    for (const int level : Card_Levels_to_Spawn) ++hand[static_cast<std::size_t>(level - 1)];
    Save_Manager::Set_Level_Card_Counts(engine(), hand);
  }
  // Fisher-Yates, going forward; j may equal i.
  const int n = static_cast<int>(Card_Levels_to_Spawn.size());
  for (int i = 0; i < n; ++i) {
    const int j = engine().random().range(i, n);
    std::swap(Card_Levels_to_Spawn[static_cast<std::size_t>(i)], Card_Levels_to_Spawn[static_cast<std::size_t>(j)]);
  }
}

void Level_Manager::Initiate_Level_Card(int level, int position) {
  SceneObject& card = scene().instantiate(*Base_Card);
  card.transform().set_position(Deal_Start);
  card.transform().set_rotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Select_Card_Func reads the position back from the sixth character and finds the other cards by
  // this name, so its form must not change.
  card.set_name("Card_" + std::to_string(position));
  card.set_parent(Panel.get(), true);
  // The pick takes its level from here, not from Card_Levels_to_Spawn.
  platform::require(card.get_component<Animation_Card>(), "Animation_Card on the card template").level = level;

  auto controller = platform::AnimationController::load(engine().resources(), Entry_Controller_Path(position));
  auto& animator = platform::require(card.get_component<platform::Animator>(), "animator on the card template");
  Spawned_Card_Animators.emplace_back(&animator);
  // A controller the template already carries stays.
  if (!animator.has_controller()) animator.set_controller(controller);
  // The clip is shared by every showing of the scene; the same event is not
  // added twice, so each card is made tappable once per pass.
  animator.controller->first_clip().add_event({Reach_Center_Time, "End_Reach_Center_anim"});

  // The face must be the template's first child; Change_Rotation_in_Seconds finds it the same way.
  SceneObject& face = card.child(0);
  platform::require(face.get_component<platform::Image>(), "card face image").set_sprite(Face_Picture(level));
  // Hidden until the card has begun to turn, so the level is not given away before the pick.
  face.set_active(false);

  platform::Button& button = Card_Button(card);
  button.add_listener([self = platform::Ref<Level_Manager>(this)] {
    if (auto* manager = self.get()) manager->Select_Card_Func();
  });
  // Locked until the event in the entry clip calls End_Reach_Center_anim.
  button.set_interactable(false);
  // The template is kept switched off in the scene; its copies come alive here.
  if (!card.active_self()) card.set_active(true);
}

platform::Sequence Level_Manager::Play_Deal_Sound() {
  co_await platform::wait_seconds(Deal_Sound_Delay);
  Play(scene(), "KEMANCi");
}

// --- The pick ---------------------------------------------------------------------------

void Level_Manager::Select_Card_Func() {
  if (is_Level_Selected) return;  // one pick per showing
  // The listener is not told which card was tapped, so the event system's selected control
  // supplies it.
  auto* pressed = scene().system<platform::UiEventSystem>().selected_selectable();
  auto* button = dynamic_cast<platform::Button*>(pressed);
  SceneObject* card = button ? button->object().parent() : nullptr;
  if (!card) throw platform::Fault("a card pick without a pressed card button");
  const std::string& name = card->name();
  // "Card_3" is exactly six characters long and its digit at index 5 gives position 3. The check
  // comes before any state changes, so a fault here leaves the hand open for another pick.
  if (name.size() < 6 || name[5] < '0' || name[5] >= '0' + Card_Positions)
    throw platform::Fault("a card pick on \"" + name + "\", which is no dealt card");
  selected_card_index = name[5] - '0';
  Stop_Taps(*button);
  selected_level = platform::require(card->get_component<Animation_Card>(), "Animation_Card on " + name).level;
  // Set before the turns start, so a second tap returns at the top.
  is_Level_Selected = true;
  if (SceneObject* hint = Pick_Hint.get()) hint->set_active(false);
  platform::Trace::emit("card_pick", {{"index", selected_card_index}, {"level", selected_level}});

  Turn_Card(*card, True_Controller_Path(selected_card_index), Chosen_Turn_Degrees);
  Play(scene(), "KEMANCi_2");
  for (int p = 0; p < Card_Positions; ++p) {
    if (p == selected_card_index) continue;
    SceneObject* other = Panel->find_child("Card_" + std::to_string(p));
    if (!other) continue;
    // Guarded per card, so a fault on one neither keeps the others from turning nor stops the map
    // load below.
    platform::guarded("Level_Manager: turn the other cards", [&] {
      Stop_Taps(Card_Button(*other));
      Turn_Card(*other, False_Controller_Path(p), Other_Turn_Degrees);
    });
  }
  start_sequence(Load_Map_After_Wait());
}

void Level_Manager::Turn_Card(SceneObject& card, const std::string& controller, float degrees) {
  platform::require(card.get_component<platform::Animator>(), "animator on " + card.name()).load_controller(controller);
  const platform::Vec3 target = card.transform().euler_angles() + platform::Vec3(0.0f, degrees, 0.0f);
  // With reduced motion the card shows its face at once instead of spinning.
  const float seconds = Player_Options::Reduced_Motion(engine()) ? 0.0f : Turn_Seconds;
  start_sequence(Change_Rotation_in_Seconds(platform::Ref<SceneObject>(&card), target, seconds));
}

platform::Sequence Level_Manager::Change_Rotation_in_Seconds(platform::Ref<SceneObject> card, platform::Vec3 target,
                                                             float duration) {
  const platform::Vec3 start = card->transform().euler_angles();
  float t = 0.0f;
  bool face_shown = false;
  do {
    if ((t > 0.5f * duration || duration <= 0.0f) && !face_shown) {
      SceneObject& face = card->child(0);
      face.set_active(true);
      face.set_as_last_sibling();
      face_shown = true;
    }
    t = duration > 0.0f ? t + engine().time().dt / duration : 1.0f;
    card->transform().set_euler_angles(glm::mix(start, target, std::clamp(t, 0.0f, 1.0f)));
    co_await platform::next_frame();
  } while (t < 1.0f);
}

platform::Sequence Level_Manager::Load_Map_After_Wait() {
  co_await platform::wait_seconds(Load_Delay);
  // Counted after the wait, just before the map load, while Load_Garage_Scene erases the same
  // count.
  Save_Manager::Increase_Unstopped_Play_Count(engine());
  // Read now, not when the pick was made.
  Save_Manager::Set_Selected_Level_Difficulty(engine(), selected_level);
  if (platform::Image* loading = Loading_Image.get()) {
    SceneObject& shown = loading->object();
    if (!shown.active_self()) shown.set_active(true);
    // Last among its siblings, so the loading picture covers the ones before it.
    shown.set_as_last_sibling();
  }
  auto load = engine().load_scene_async("Map");
  // Runs beside the load and shares ownership of it, so the progress stays readable after this
  // sequence ends.
  start_sequence(Show_Load_Progress(std::move(load)));
}

// The bar under the loading picture (its first image with a fill) follows
// the load, full from 0.9 on as the loading scene's bar is.
platform::Sequence Level_Manager::Show_Load_Progress(std::shared_ptr<platform::AsyncLoad> load) {
  while (load && !load->done) {
    // Looked up again each frame, so a picture that goes away during the load is skipped.
    if (platform::Image* loading = Loading_Image.get())
      for (auto* image : loading->object().get_components_in_children<platform::Image>())
        if (image->fill_method != platform::FillMethod::none) {
          // A progress of 0.45 shows as half full; values above 0.9 are held at 1.
          image->set_fill_amount(std::clamp(load->progress / 0.9f, 0.0f, 1.0f));
          break;
        }
    co_await platform::next_frame();
  }
}

void Level_Manager::Load_Garage_Scene() {
  // Going to the garage ends the run of unbroken plays, so the count is erased before the scene
  // changes.
  Save_Manager::Erase_Unstopped_Play_Count(engine());
  engine().load_scene("Garage");
}
