#pragma once
// The direction numbers of the turn-point guidance. A turn point's name
// begins with one (Vexa_SceneManager::Direction_Of reads it), and the HUD
// shows the picture "Turn Point Sprites/" followed by it. The level tool
// names turn points by the same table (DIRECTION_WORDS in
// tools/mapgen/levels.py, "6 Reverse") and the art tool paints each sign
// from it; a test keeps the three in step.
enum class Turn_Direction : int {
  Ahead = 0,
  Left = 1,
  Right = 2,
  Keep_Left = 3,
  Keep_Right = 4,
  U_Turn = 5,
  Reverse = 6,  // back the car up (the sign wears an "R")
  Sharp_Left = 7,
  Park = 8,  // the parking place: the last turn point of every route
  Sharp_Right = 9,
};
