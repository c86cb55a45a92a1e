#pragma once
// The session manager of the driving scene "Map": one per scene, on the
// object "_VexaSceneManager", next to its Time_Manager. It runs one drive:
//
// - when created (before any other component of the scene has its first
//   frame) it chooses the level (the tutorial, or the stored difficulty level
//   and a random level index among that difficulty level's levels), switches
//   on exactly that level's turn points, blocks, parking place and traffic
//   and builds the route of turn points;
// - every frame it runs one step of turn guidance (Print_Distance);
// - Park turns a successful parking into statistics, a level-card promotion
//   and the win scene; Level_Loss turns a run-out countdown into a demotion,
//   a silent car, the loss panel and a stopped clock.
//
// It is also the vehicle package's scene-wide registry (it derives from it):
// the package registers the spawned player car and refreshes the player
// camera's audio listener every frame; the game reads them through the typed
// fields activePlayerVehicle and activeListener, kept in step here.
//
// Scene layout: every level tree (turn points, parking places, blocks,
// traffic, and "Spawn_Points") has a root whose child at level position L is
// difficulty level L (0 = the tutorial) and whose grandchild at position V is
// the level with level index V.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "session/Turn_Direction.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace platform {
class SoundSource;
class Text;
}  // namespace platform

class Time_Manager;
class Vexa_Park_Place;
class Vexa_CarControllerV3;
class Vexa_UIDashboardDisplay;

class Vexa_SceneManager : public platform::VehicleRegistry {
 public:
  // Turn guidance: a turn point is passed within this horizontal distance
  // (strictly less) of one of its pass markers.
  static constexpr float Pass_Distance = 18.0f;
  // The guidance shows the direction and the distance while the next turn
  // point is strictly between these two distances.
  static constexpr float Near_Min_Distance = 10.0f;
  static constexpr float Near_Max_Distance = 51.0f;
  // Far clipping distance of the player camera (the camera under "Pivot").
  static constexpr float Player_Camera_Far_Clip = 200.0f;
  // Seconds a parked demo stays on screen before the player's drive starts.
  static constexpr float Demo_Parked_Seconds = 1.5f;
  // Milliseconds of the vibration a win gives.
  static constexpr int Win_Haptic_Ms = 120;

  // The single session manager of an engine's scene (see Instance).
  static platform::Ref<Vexa_SceneManager>& instance(platform::Engine& engine);

  // Game fields, in their declared order.
  platform::Ref<platform::Component> LevelManager;  // the idle Level_Manager added at creation
  platform::Ref<Time_Manager> TimeManager;
  platform::Ref<Vexa_Park_Place> Active_Park_Place;
  bool is_Checked_Park = false;   // Park has handled a win; cleared by a gear change
  float Traveled_Distance = 0.0f;  // grows by km/h / 100 every frame (the car adds it)
  bool is_Paused = false;         // owned by the HUD's pause button
  bool is_Tutorial = false;       // authored false; set when the tutorial flag is absent
  bool Is_Level_On = false;       // authored: the level set-up runs only when true
  bool Is_Traffic_On = false;
  platform::Ref<platform::SceneObject> Current_Traffic;  // root of the traffic tree
  platform::Ref<platform::SceneObject> All_Traffic;      // switched on for a set-up without blocks
  platform::Ref<platform::SceneObject> Canvas;           // "VexaCanvas", holds the gear lever
  int Current_Level = 0;         // difficulty level, 0 in the tutorial
  int selected_level_index = 0;  // level index within it, 0 in the tutorial
  bool in_Bonus_Time = true;     // cleared by the HUD's countdown when time runs out
  platform::Ref<platform::Text> Turn_Direction_Distance;  // the HUD's distance label
  platform::Ref<platform::SceneObject> LooseCanvas;       // the loss panel, authored inactive
  platform::Ref<platform::SceneObject> Turn_points_Container;
  std::vector<platform::Ref<platform::SceneObject>> Park_Place_Turn_Points_Container;
  std::vector<platform::Vec3> Current_level_Park_Place_Turn_Points;
  int Current_level_Park_Place_Turn_Points_counter = 0;
  platform::Ref<platform::SceneObject> Park_Place_Container;
  platform::Ref<Vexa_Park_Place> ParkPlaces;
  platform::Ref<platform::SceneObject> Blocks_Container;
  // SHOW ME: this drive is a demo, driven by the autopilot; it records no
  // statistics, moves no card and pays nothing. Demo_Panel is its "DEMO"
  // banner with the EXIT button, authored inactive.
  bool is_Demo = false;
  platform::Ref<platform::SceneObject> Demo_Panel;
  // Played by a loss, when the sound option is on.
  platform::Ref<platform::SoundSource> Loss_Sound;

  // The registry's fields under the game's names: the player car (from the
  // package's spawn notices), the scene's HUD, the player camera's listener
  // (refreshed every frame), the time scale at creation (restored after slow
  // motion) and whether every spawned car becomes the player car.
  platform::Ref<Vexa_CarControllerV3> activePlayerVehicle;
  platform::Ref<Vexa_UIDashboardDisplay> activePlayerCanvas;
  platform::Ref<platform::AudioListener> activeListener;
  float orgTimeScale = 1.0f;
  bool registerFirstVehicleAsPlayer = true;

  static void fields(platform::FieldList<Vexa_SceneManager>& f);

  // The scene's session manager: `instance`, else the one in the scene, else
  // a new one on a new object "_VexaSceneManager".
  static Vexa_SceneManager& Instance(platform::Scene& scene);

  void on_create() override;
  void on_first_frame() override;
  void on_frame() override;
  void on_destroy() override;

  // The end of a drive.
  void Park();
  void Level_Loss();
  void Load_Card_Scene();
  // The loss panel's and the pause panel's ways back into the same level
  // (same difficulty, level index and car), from its start, at time scale 1:
  // TRY AGAIN, SHOW ME (the same level as a demo first) and RESTART. The
  // loss's card move stands; nothing else is recorded.
  void Try_Again();
  void Show_Me();
  void Restart_Level();
  // The demo's EXIT button: the player's own drive of the level starts.
  void Exit_Demo();

  // Level set-up, run at creation.
  void Set_Level_System();
  void Set_Active_Level_Blocks();
  void Set_Active_Level_Park_Place();
  void Set_Traffic_System();

  // Turn guidance. The parameter of Get_Level_Turn_Points is not used: the
  // route is always that of Current_Level and selected_level_index.
  void Get_Level_Turn_Points(int level_index);
  void Print_Distance();
  bool check_all_points(const platform::SceneObject& parent_turn_object) const;

  // Options: the music volume on "KEMANCi" and the player car's sounds.
  static void Set_Music(platform::Engine& engine);
  void Set_Volume();
  // Set_Music as a named operation, for controls bound by name.
  void Set_Music_Op();

  // The direction of a turn point: the first character of its name as a
  // decimal digit, Ahead (0) when it is not one.
  static Turn_Direction Direction_Of(const std::string& turn_point_name);
  // Distance in the horizontal plane (x and z), height ignored.
  static float Horizontal_Distance(const platform::Vec3& a, const platform::Vec3& b);
  // The turn banner for a pass at this speed: 1 for 50 < s < 75, 2 for
  // 75 < s < 90, 3 above 90, 0 (none) otherwise.
  static int Turn_Banner_Level(float speed_kmh);
  // The distance label for a point first measured at d (10 < d < 51): its
  // ten, "50" down to "20", as the label reads there on the way in.
  static std::string Distance_Label(float d);

 protected:
  void on_player_changed(platform::VehicleController* vehicle) override;

 private:
  void Choose_Level();
  // Reloads the driving scene for the same level, as a demo or not, with a
  // trace line of that name.
  void Drive_Again(const char* event, bool demo);
  // The demo is over (parked, out of time or left): the player drives next.
  void End_Demo(bool won);
  platform::Sequence Your_Turn();
  void Add_Level_Manager();
  void Show_First_Direction();
  // The direction picture of turn point `index`, with a turn_sign trace
  // line, unless the sign shows that point already.
  void Show_Turn_Sign(int index);
  void Find_Distance_Label();
  // The drive's time, stars and the level's best (Level_Records), and its
  // ghost when it set the best (Ghost_Car).
  void Record_Result(bool in_time);
  // The level object of a tree: root -> child Current_Level -> child
  // selected_level_index, each activated on the way when `activate` is set.
  platform::SceneObject& Level_Object(platform::SceneObject& root, bool activate) const;
  float Player_Speed_Kmh() const;
  // The car's sounds as the sound option "off" leaves them; the option itself
  // is not touched.
  void Silence_Car();
  platform::Vec3 Player_Position() const;

  // Set when Park has acted; a loss in the same frame then changes nothing.
  bool win_requested_ = false;
  bool demo_over_ = false;
  // The turn point whose direction the sign shows, and the one the distance
  // label was last written for (-1: none yet).
  int sign_point_ = -1;
  int label_point_ = -1;
};
