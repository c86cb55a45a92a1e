#include "session/Vexa_SceneManager.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "controls/Vexa_CarControllerV3.h"
#include "controls/Vexa_UIDashboardDisplay.h"
#include "persistence/Level_Records.h"
#include "persistence/Music_Volume.h"
#include "persistence/Player_Options.h"
#include "persistence/Save_Manager.h"
#include "persistence/Sound_Option.h"
#include "platform/core/Engine.h"
#include "platform/core/Fault.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Trace.h"
#include "platform/audio/SoundSource.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "session/Ghost_Car.h"
#include "session/Next_Drive.h"
#include "session/Time_Manager.h"
#include "session/Vexa_Park_Place.h"

CURBSIDE_COMPONENT(Vexa_SceneManager);

using platform::PreferenceStore;
using platform::SceneObject;
using platform::guarded;

namespace {
// Kept as a service of the engine and not as a global, so the manager is looked up per engine.
struct Session_Manager_Slot {
  platform::Ref<Vexa_SceneManager> manager;
};
}  // namespace

platform::Ref<Vexa_SceneManager>& Vexa_SceneManager::instance(platform::Engine& engine) {
  return engine.service<Session_Manager_Slot>().manager;
}

namespace {

// Tests the object's own switch, not whether its parents are on. Callers therefore work from the
// root down; a level switched on under an inactive parent would still not be active in the scene.
void activate(SceneObject& obj) {
  if (!obj.active_self()) obj.set_active(true);
}

}  // namespace

void Vexa_SceneManager::fields(platform::FieldList<Vexa_SceneManager>& f) {
  platform::VehicleRegistry::fields(f);
  f.add("LevelManager", &Vexa_SceneManager::LevelManager);
  f.add("TimeManager", &Vexa_SceneManager::TimeManager);
  f.add("Active_Park_Place", &Vexa_SceneManager::Active_Park_Place);
  f.add("is_Checked_Park", &Vexa_SceneManager::is_Checked_Park);
  f.add("Traveled_Distance", &Vexa_SceneManager::Traveled_Distance);
  f.add("is_Paused", &Vexa_SceneManager::is_Paused);
  f.add("is_Tutorial", &Vexa_SceneManager::is_Tutorial);
  f.add("Is_Level_On", &Vexa_SceneManager::Is_Level_On);
  f.add("Is_Traffic_On", &Vexa_SceneManager::Is_Traffic_On);
  f.add("Current_Traffic", &Vexa_SceneManager::Current_Traffic);
  f.add("All_Traffic", &Vexa_SceneManager::All_Traffic);
  f.add("Canvas", &Vexa_SceneManager::Canvas);
  f.add("Current_Level", &Vexa_SceneManager::Current_Level);
  f.add("selected_level_index", &Vexa_SceneManager::selected_level_index);
  f.add("in_Bonus_Time", &Vexa_SceneManager::in_Bonus_Time);
  f.add("Turn_Direction_Distance", &Vexa_SceneManager::Turn_Direction_Distance);
  f.add("LooseCanvas", &Vexa_SceneManager::LooseCanvas);
  f.add("Turn_points_Container", &Vexa_SceneManager::Turn_points_Container);
  f.add("Park_Place_Turn_Points_Container", &Vexa_SceneManager::Park_Place_Turn_Points_Container);
  f.add("Current_level_Park_Place_Turn_Points", &Vexa_SceneManager::Current_level_Park_Place_Turn_Points);
  f.add("Current_level_Park_Place_Turn_Points_counter",
        &Vexa_SceneManager::Current_level_Park_Place_Turn_Points_counter);
  f.add("Park_Place_Container", &Vexa_SceneManager::Park_Place_Container);
  f.add("ParkPlaces", &Vexa_SceneManager::ParkPlaces);
  f.add("Blocks_Container", &Vexa_SceneManager::Blocks_Container);
  f.add("Demo_Panel", &Vexa_SceneManager::Demo_Panel);
  f.add("Loss_Sound", &Vexa_SceneManager::Loss_Sound);
  f.add("activePlayerVehicle", &Vexa_SceneManager::activePlayerVehicle);
  f.add("activePlayerCanvas", &Vexa_SceneManager::activePlayerCanvas);
  f.add("orgTimeScale", &Vexa_SceneManager::orgTimeScale);
  f.add("registerFirstVehicleAsPlayer", &Vexa_SceneManager::registerFirstVehicleAsPlayer);
  f.op("Park", &Vexa_SceneManager::Park);
  f.op("Level_Loss", &Vexa_SceneManager::Level_Loss);
  f.op("Load_Card_Scene", &Vexa_SceneManager::Load_Card_Scene);
  f.op("Try_Again", &Vexa_SceneManager::Try_Again);
  f.op("Show_Me", &Vexa_SceneManager::Show_Me);
  f.op("Restart_Level", &Vexa_SceneManager::Restart_Level);
  f.op("Exit_Demo", &Vexa_SceneManager::Exit_Demo);
  f.op("Set_Volume", &Vexa_SceneManager::Set_Volume);
  f.op("Set_Music", &Vexa_SceneManager::Set_Music_Op);
}

// Tries the remembered manager, then one already in the scene, and creates an object only when
// both fail. Whichever is found is remembered, so later calls end at the first test.
Vexa_SceneManager& Vexa_SceneManager::Instance(platform::Scene& scene) {
  platform::Ref<Vexa_SceneManager>& slot = instance(scene.engine());
  if (auto* m = slot.get()) return *m;
  if (auto* m = scene.find_component<Vexa_SceneManager>(true)) {
    slot.reset(m);
    return *m;
  }
  auto& m = scene.create_object("_VexaSceneManager").add_component<Vexa_SceneManager>();
  slot.reset(&m);
  return m;
}

// Creation runs before the first frame of every other component of the
// scene, so the spawner, the HUD and the countdown find the level chosen and
// its objects switched on. Each step is its own operation: a broken tree ends
// that step only, and the car still registers and the HUD still works.
void Vexa_SceneManager::on_create() {
  if (!instance(engine())) instance(engine()).reset(this);
  guarded("Vexa_SceneManager: find VexaCanvas", [&] { Canvas.reset(scene().find("VexaCanvas")); });
  Choose_Level();
  platform::Trace::emit("level_start", {{"difficulty", Current_Level},
                                        {"index", selected_level_index},
                                        {"tutorial", is_Tutorial},
                                        {"demo", is_Demo}});
  guarded("Vexa_SceneManager.Set_Level_System", [&] { Set_Level_System(); });
  guarded("Vexa_SceneManager.Set_Traffic_System", [&] { Set_Traffic_System(); });
  guarded("Vexa_SceneManager: add Level_Manager", [&] { Add_Level_Manager(); });
  TimeManager.reset(get_component<Time_Manager>());
  // The package's set-up: subscribe to spawned and destroyed cars and to the
  // camera rig; a spawned player car becomes activePlayerVehicle.
  register_first_vehicle_as_player = registerFirstVehicleAsPlayer;
  guarded("Vexa_SceneManager: vehicle registry", [&] { platform::VehicleRegistry::on_create(); });
  activePlayerCanvas.reset(scene().find_component<Vexa_UIDashboardDisplay>());
  guarded("Vexa_SceneManager: first turn direction", [&] { Show_First_Direction(); });
  guarded("Vexa_SceneManager: find Turn_Direction_Distance", [&] { Find_Distance_Label(); });
  orgTimeScale = engine().time_scale();
  original_time_scale = orgTimeScale;
}

void Vexa_SceneManager::on_first_frame() {
  engine().store().set_int(Save_Keys::tutorialfinished, 1);
  guarded("Vexa_SceneManager: lay out the driving controls", [&] {
    // Twice, as the settings panel does: the layout is the same either way.
    activePlayerCanvas->Set_Controller_Pos();
    activePlayerCanvas->Set_Controller_Pos();
  });
  guarded("Vexa_SceneManager: player camera far clip", [&] {
    for (auto* camera : scene().find_components<platform::Camera>(true)) {
      const SceneObject* parent = camera->object().parent();
      if (parent && parent->name() == "Pivot") {
        camera->far_clip = Player_Camera_Far_Clip;
        break;
      }
    }
  });
  if (is_Tutorial) guarded("Vexa_SceneManager: tutorial arrow", [&] { activePlayerCanvas->TUT_Point_D_Gear(); });
  if (is_Demo && Demo_Panel) Demo_Panel->set_active(true);
  guarded("Vexa_SceneManager.Set_Music", [&] { Set_Music(engine()); });
}

void Vexa_SceneManager::on_frame() {
  // With 3 turn points the counter ends at 3 and the distance display is no longer updated. The
  // list is also empty when the blocks are switched off, since Set_Level_System fills it only
  // along with them.
  if (activePlayerVehicle && Current_level_Park_Place_Turn_Points_counter <
                                 static_cast<int>(Current_level_Park_Place_Turn_Points.size()))
    guarded("Vexa_SceneManager.Print_Distance", [&] { Print_Distance(); });
  // The package's own per-frame work follows.
  registry_frame();
  // Copied after registry_frame, so the field shows the listener as this frame's registry work
  // left it.
  activeListener = active_listener;
}

void Vexa_SceneManager::on_destroy() {
  platform::VehicleRegistry::on_destroy();
  // Clears the slot only if it points here; the end of a second manager must not make the first
  // one unfindable.
  if (instance(engine()).get() == this) instance(engine()).reset();
}

void Vexa_SceneManager::on_player_changed(platform::VehicleController* vehicle) {
  platform::VehicleRegistry::on_player_changed(vehicle);
  activePlayerVehicle.reset(dynamic_cast<Vexa_CarControllerV3*>(vehicle));
  // A player who switched the sound off hears no car from the drive's start.
  if (activePlayerVehicle && !Sound_Is_On(engine())) Silence_Car();
}

void Vexa_SceneManager::Choose_Level() {
  auto& store = engine().store();
  // Taken in any case, so a request never outlives the load it was made for.
  const std::optional<Next_Drive::Request> again = Next_Drive::Take(engine());
  if (!store.has(Save_Keys::is_Tutorial_played_new)) is_Tutorial = true;
  if (is_Tutorial) {
    Current_Level = 0;
    selected_level_index = 0;
    return;
  }
  Current_Level = again ? again->difficulty : store.get_int(Save_Keys::Selected_Level_Difficulty);
  int levels = 0;
  guarded("Vexa_SceneManager: count the levels", [&] {
    levels = Turn_points_Container->child(Current_Level).child_count();
  });
  if (again && again->level_index >= 0 && again->level_index < levels) {
    // The same level again: TRY AGAIN, RESTART, or SHOW ME and after it.
    selected_level_index = again->level_index;
    is_Demo = again->demo;
    // A demo changes nothing in the save; the others store what is stored already.
    if (!is_Demo) store.set_int(Save_Keys::Level_Index, selected_level_index);
    return;
  }
  // Drawn on every drive, whatever "Level_Index" held before, unless the
  // launch options fix it (tests, tools, screenshots of one level).
  const std::optional<int> fixed = engine().launch_options().level_index;
  if (fixed && *fixed >= 0 && *fixed < levels) {
    selected_level_index = *fixed;
  } else {
    if (fixed) platform::log_warn("level index " + std::to_string(*fixed) + " is not a level of difficulty " +
                                  std::to_string(Current_Level) + "; drawing one");
    selected_level_index = engine().random().range(0, levels);
  }
  store.set_int(Save_Keys::Level_Index, selected_level_index);
}

void Vexa_SceneManager::Add_Level_Manager() {
  // The card scene's controller, kept idle here. It belongs to the card
  // scene's code and is made by its registered name, so the session does not
  // include the cards; a build without it is a fault, not a quiet drive.
  const platform::TypeInfo* type = platform::Registry::instance().find("Level_Manager");
  if (!type || !type->make_component) throw platform::Fault("no component class \"Level_Manager\" is registered");
  std::unique_ptr<platform::Component> manager = type->make_component();
  platform::LoadContext ctx;
  ctx.where = "Vexa_SceneManager: Level_Manager.for_SceneManager";
  platform::Registry::read_fields(manager.get(), *type, {{"for_SceneManager", true}}, ctx);
  LevelManager.reset(&object().add_component(std::move(manager)));
}

// Walks root, difficulty, level by child position. Branch 0 belongs to the tutorial, so difficulty
// 2 with index 4 is root.child(2).child(4), with nothing subtracted. The containers for turn
// points, blocks, parking places and traffic must therefore share this layout. With
// activate_on_the_way false, nothing is switched on.
SceneObject& Vexa_SceneManager::Level_Object(SceneObject& root, bool activate_on_the_way) const {
  if (activate_on_the_way) activate(root);
  SceneObject& difficulty = root.child(Current_Level);
  if (activate_on_the_way) activate(difficulty);
  SceneObject& level = difficulty.child(selected_level_index);
  if (activate_on_the_way) activate(level);
  return level;
}

void Vexa_SceneManager::Set_Level_System() {
  if (!Is_Level_On) return;
  SceneObject& root = *Turn_points_Container;
  activate(root);
  SceneObject& difficulty = root.child(Current_Level);
  activate(difficulty);
  Park_Place_Turn_Points_Container.clear();
  const SceneObject& level = difficulty.child(selected_level_index);
  // The order of the children is the order in which the turn points are driven, since
  // Print_Distance steps through this list by index.
  for (int i = 0; i < level.child_count(); ++i) Park_Place_Turn_Points_Container.emplace_back(&level.child(i));
  if (engine().store().get_int(Save_Keys::Is_Blocks_Exist) == 1) {
    // Reads the list collected just above, so it cannot be moved ahead of that loop.
    Get_Level_Turn_Points(selected_level_index);
    Set_Active_Level_Blocks();
    Set_Active_Level_Park_Place();
  } else {
    activate(*All_Traffic);
  }
}

void Vexa_SceneManager::Set_Active_Level_Blocks() { Level_Object(*Blocks_Container, true); }

void Vexa_SceneManager::Set_Active_Level_Park_Place() {
  SceneObject& root = *Park_Place_Container;
  activate(root);
  SceneObject& difficulty = root.child(Current_Level);
  activate(difficulty);
  SceneObject& level = difficulty.child(selected_level_index);
  // Level objects are authored inactive, so the place is normally taken as
  // it is switched on; one authored active is taken too when none is known.
  if (!level.active_self() || !ParkPlaces) {
    activate(level);
    ParkPlaces.reset(level.get_component<Vexa_Park_Place>());
  }
  // A parking place that is already set as active is kept; otherwise the level's own place is
  // taken.
  if (Is_Level_On && !Active_Park_Place) {
    activate(ParkPlaces->object());
    Active_Park_Place = ParkPlaces;
  }
}

void Vexa_SceneManager::Set_Traffic_System() {
  // Is_Traffic_On records the stored setting even in the "Garage" scene, where no traffic is
  // switched on.
  Is_Traffic_On = engine().store().get_int(Save_Keys::Is_Traffic_Exist) == 1;
  if (scene().name() != "Garage" && Is_Traffic_On) Level_Object(*Current_Traffic, true);
}

void Vexa_SceneManager::Show_First_Direction() {
  if (Park_Place_Turn_Points_Container.empty()) return;
  Show_Turn_Sign(0);
}

void Vexa_SceneManager::Find_Distance_Label() {
  const SceneObject& hud = activePlayerCanvas->object();
  for (auto* label : hud.get_components_in_children<platform::Text>(true))
    if (label->object().name() == "Turn_Direction_Distance") Turn_Direction_Distance.reset(label);
}

void Vexa_SceneManager::Park() {
  if (is_Checked_Park) return;
  if (is_Demo) {
    is_Checked_Park = true;
    End_Demo(true);
    return;
  }
  const bool in_time = in_Bonus_Time;
  if (!is_Tutorial) {
    // Before the statistics: their flush saves the level's records too.
    guarded("Vexa_SceneManager: the level's records", [&] { Record_Result(in_time); });
    Save_Manager::Get_Elapsed_Time(engine());
    Save_Manager::Increase_Succedded_Park_Count(engine());
    Save_Manager::Get_Traveled_Distance(engine(), Traveled_Distance);
    if (in_Bonus_Time) {
      Save_Manager::Increase_Current_Level_Card(engine(), Current_Level);
      Save_Manager::Increase_Succedded_Park_Count_in_time(engine());
      engine().store().set_int(Save_Keys::Selected_Level_Difficulty, Current_Level);
    }
  }
  engine().load_scene("Win_Scene");
  is_Checked_Park = true;
  win_requested_ = true;
  platform::Trace::emit("win", {{"in_time", in_time}, {"tutorial", is_Tutorial}, {"distance", Traveled_Distance}});
  Player_Options::Feel(engine(), "win", Win_Haptic_Ms);
}

void Vexa_SceneManager::Record_Result(bool in_time) {
  const int limit = activePlayerCanvas ? activePlayerCanvas->Get_Level_Bonus_Time() : 0;
  const auto seconds = static_cast<float>(engine().time().scene_time);
  const Drive_Result& result = Level_Records::Record_Win(engine(), Current_Level, selected_level_index, seconds, limit, in_time);
  if (auto* ghost = get_component<Ghost_Car>()) ghost->Keep_Best(result);
}

void Vexa_SceneManager::Level_Loss() {
  // A drive that was won earlier in this frame (the car parked in the last
  // physics step before the countdown ran out) stays won: the win scene is
  // already on its way, and the promotion must not be undone by a demotion.
  if (win_requested_) return;
  // A demo that runs out of time just ends: no card moves.
  if (is_Demo) {
    End_Demo(false);
    return;
  }
  Save_Manager::Decrease_Current_Level_Card(engine(), Current_Level);
  // The car goes quiet while the loss panel shows; the player's sound
  // option stays as the player set it.
  if (activePlayerVehicle) Silence_Car();
  Play_Game_Sound(engine(), Loss_Sound.get());
  if (LooseCanvas && !LooseCanvas->active_self()) LooseCanvas->set_active(true);
  engine().set_time_scale(0.0f);
  platform::Trace::emit("loss", {{"difficulty", Current_Level}, {"index", selected_level_index}});
}

void Vexa_SceneManager::Try_Again() { Drive_Again("retry", false); }

void Vexa_SceneManager::Show_Me() { Drive_Again("show_me", true); }

void Vexa_SceneManager::Restart_Level() { Drive_Again("restart", false); }

void Vexa_SceneManager::Exit_Demo() {
  if (!is_Demo || demo_over_) return;
  End_Demo(false);
}

void Vexa_SceneManager::Drive_Again(const char* event, bool demo) {
  platform::Trace::emit(event, {{"difficulty", Current_Level}, {"level", selected_level_index}});
  // A loss and the pause leave the clock stopped; the next drive runs.
  engine().set_time_scale(1.0f);
  Next_Drive::Ask(engine(), {Current_Level, selected_level_index, demo});
}

void Vexa_SceneManager::End_Demo(bool won) {
  if (demo_over_) return;
  demo_over_ = true;
  platform::Trace::emit("show_me_end", {{"won", won}, {"difficulty", Current_Level}, {"level", selected_level_index}});
  if (!won) {
    engine().set_time_scale(1.0f);
    Next_Drive::Ask(engine(), {Current_Level, selected_level_index, false});
    return;
  }
  // A parked demo stays on screen a moment before the player's own drive.
  start_sequence(Your_Turn());
}

platform::Sequence Vexa_SceneManager::Your_Turn() {
  co_await platform::wait_seconds(Demo_Parked_Seconds);
  Next_Drive::Ask(engine(), {Current_Level, selected_level_index, false});
}

void Vexa_SceneManager::Load_Card_Scene() { engine().load_scene("Card_Scene_1"); }

void Vexa_SceneManager::Get_Level_Turn_Points(int /*level_index*/) {
  // The parents were switched on by Set_Level_System, so only the level object itself is left to
  // activate.
  Level_Object(*Turn_points_Container, false).set_active(true);
  Current_level_Park_Place_Turn_Points.clear();
  for (const auto& point : Park_Place_Turn_Points_Container) {
    activate(*point);
    // Positions are added in the order of Park_Place_Turn_Points_Container, because Print_Distance
    // uses one counter for both lists.
    Current_level_Park_Place_Turn_Points.push_back(point->transform().position());
  }
}

// A turn point is passed through its children: coming closer than Pass_Distance to any one of them
// is enough. A point without children never counts as passed.
bool Vexa_SceneManager::check_all_points(const SceneObject& parent_turn_object) const {
  const platform::Vec3 car = Player_Position();
  for (int i = 0; i < parent_turn_object.child_count(); ++i)
    if (Horizontal_Distance(parent_turn_object.child(i).transform().position(), car) < Pass_Distance) return true;
  return false;
}

void Vexa_SceneManager::Print_Distance() {
  const int index = Current_level_Park_Place_Turn_Points_counter;
  SceneObject& point = *Park_Place_Turn_Points_Container.at(static_cast<std::size_t>(index));
  activate(point);
  const float d = Horizontal_Distance(Current_level_Park_Place_Turn_Points.at(static_cast<std::size_t>(index)),
                                      Player_Position());
  auto& hud = *activePlayerCanvas;
  if (check_all_points(point)) {
    point.set_active(false);
    ++Current_level_Park_Place_Turn_Points_counter;
    const int banner = Turn_Banner_Level(Player_Speed_Kmh());
    if (banner != 0) hud.Throw_Turn_Feedback_Event(banner);
    platform::Trace::emit("turn_point", {{"index", index}, {"banner", banner}});
    // The sign tells the way at the next point at once, however close it is.
    if (Current_level_Park_Place_Turn_Points_counter < static_cast<int>(Park_Place_Turn_Points_Container.size()))
      Show_Turn_Sign(Current_level_Park_Place_Turn_Points_counter);
  }
  // Showing and hiding, and the label, still follow the point just passed
  // this frame; the picture is always the next point's.
  SceneObject& direction = hud.TurnDirection->object();
  if (d > Near_Min_Distance && d < Near_Max_Distance) {
    if (!direction.active_self()) direction.set_active(true);
    Show_Turn_Sign(std::min(Current_level_Park_Place_Turn_Points_counter,
                            static_cast<int>(Park_Place_Turn_Points_Container.size()) - 1));
    auto& label = *Turn_Direction_Distance;
    if (label_point_ != index) {
      // A point newly measured starts at its own ten, not at what the
      // label said for the point before.
      label.set_text(Distance_Label(d));
      label_point_ = index;
    } else if (d > 50.0f) {
      label.set_text("50");
    } else if (d > 40.0f && d < 41.0f) {
      // Inside these one-unit bands only, so it counts down in steps of ten.
      label.set_text("40");
    } else if (d > 30.0f && d < 31.0f) {
      label.set_text("30");
    } else if (d > 20.0f && d < 21.0f) {
      label.set_text("20");
    }
  } else {
    if (direction.active_self() && point.name() != "0") direction.set_active(false);
    Turn_Direction_Distance->set_text("");
  }
}

void Vexa_SceneManager::Show_Turn_Sign(int index) {
  if (index == sign_point_) return;
  const Turn_Direction direction =
      Direction_Of(Park_Place_Turn_Points_Container.at(static_cast<std::size_t>(index))->name());
  activePlayerCanvas->Change_Direction_Sprite(direction);
  sign_point_ = index;
  platform::Trace::emit("turn_sign", {{"direction", static_cast<int>(direction)}, {"index", index}});
}

std::string Vexa_SceneManager::Distance_Label(float d) {
  if (d > 40.0f) return "50";
  if (d > 30.0f) return "40";
  if (d > 20.0f) return "30";
  return "20";
}

void Vexa_SceneManager::Set_Music(platform::Engine& engine) { Apply_Music_Volume(engine); }

void Vexa_SceneManager::Set_Music_Op() { Set_Music(engine()); }

void Vexa_SceneManager::Set_Volume() {
  Vexa_CarControllerV3& car = *activePlayerVehicle;
  auto mute = [](const platform::Ref<platform::SoundSource>& sound, bool muted) {
    if (auto* s = sound.get()) s->mute = muted;
  };
  if (engine().store().get_int(Save_Keys::is_Volume_On) != 1) {
    Silence_Car();
    return;
  }
  // Sound stays off while the loss panel shows.
  if (LooseCanvas && LooseCanvas->active_in_hierarchy()) return;
  car.min_engine_volume = 0.0f;
  car.max_engine_volume = 1.0f;
  for (const auto* sound : {&car.wind_sound, &car.reversing_sound, &car.brake_sound}) mute(*sound, false);
}

void Vexa_SceneManager::Silence_Car() {
  Vexa_CarControllerV3& car = *activePlayerVehicle;
  car.min_engine_volume = 0.0f;
  car.max_engine_volume = 0.01f;
  for (const auto* sound : {&car.wind_sound, &car.engine_start_sound, &car.reversing_sound, &car.crash_sound,
                            &car.brake_sound, &car.nitrous_sound, &car.turbo_sound, &car.blowoff_sound})
    if (auto* s = sound->get()) s->mute = true;
}

Turn_Direction Vexa_SceneManager::Direction_Of(const std::string& name) {
  if (name.empty() || name[0] < '0' || name[0] > '9') return Turn_Direction::Ahead;
  return static_cast<Turn_Direction>(name[0] - '0');
}

// Height is left out, so a point 10 units up does not look further away: (0, 10, 0) and (3, 0, 4)
// are 5 apart.
float Vexa_SceneManager::Horizontal_Distance(const platform::Vec3& a, const platform::Vec3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// The bounds are strict: 60 gives 1, 80 gives 2 and 95 gives 3, while exactly 50, 75 or 90 gives
// 0, which Print_Distance takes as no banner.
int Vexa_SceneManager::Turn_Banner_Level(float s) {
  if (s > 50.0f && s < 75.0f) return 1;
  if (s > 75.0f && s < 90.0f) return 2;
  if (s > 90.0f) return 3;
  return 0;
}

// Like Player_Position, this needs a live player car; on_frame tests for one before the distance
// work that calls them.
float Vexa_SceneManager::Player_Speed_Kmh() const { return activePlayerVehicle->speed_kmh(); }

platform::Vec3 Vexa_SceneManager::Player_Position() const { return activePlayerVehicle->transform().position(); }
