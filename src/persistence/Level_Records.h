#pragma once
// The levels' records, and the result of the last won drive.
//
// A drive won in time scores stars from the share of its time limit it
// used: 3 up to Three_Star_Share, 2 up to Two_Star_Share, 1 beyond. The
// level's best time (Save_Keys::Best_Time, float seconds) and most stars
// (Save_Keys::Stars) are written only when a drive improves them, without a
// flush: the session manager records the win first and its statistics flush
// right after, so the records reach the disk with the win's flush. A win
// after the countdown ran out scores no stars and sets no record.
//
// The result of the last won drive is kept in memory on the engine for the
// win scene, which follows at once; it is the one thing a drive hands the
// next scene outside the save, because it is only shown, never needed again.
#include <optional>

namespace platform {
class Engine;
class PreferenceStore;
}  // namespace platform

struct Drive_Result {
  int difficulty = 0;
  int level_index = 0;
  float seconds = 0.0f;       // game time from the drive's start to the win
  int limit = 0;              // the level's time limit in seconds
  int stars = 0;              // 1..3; 0 for a win after the countdown ran out
  std::optional<float> best;  // the level's best time after this drive, if ever won in time
  bool new_best = false;      // this drive beat an earlier best time
  bool best_set = false;      // this drive's time is now the level's best (a first win in time, or a new best)
};

class Level_Records {
 public:
  static constexpr float Three_Star_Share = 0.70f;
  static constexpr float Two_Star_Share = 0.90f;
  static constexpr int Most_Stars = 3;

  // Stars for a win in `seconds` on a level with this limit (0 without a limit).
  static int Stars_For(float seconds, int limit);

  // Scores a won drive of a level, writes the records it improves, keeps it
  // as the engine's last result and traces "result" (difficulty, level,
  // seconds, stars, best).
  static const Drive_Result& Record_Win(platform::Engine& engine, int difficulty, int level_index, float seconds,
                                        int limit, bool in_time);
  // The last won drive of this engine, or nullptr before the first.
  static const Drive_Result* Last_Result(platform::Engine& engine);

  // A level's stored best time; none when it was never won in time or the
  // stored value is not a time (not above 0).
  static std::optional<float> Best_Time(const platform::PreferenceStore& store, int difficulty, int level_index);
  // A level's stored stars, 0..3 (a stored value outside that reads as 0).
  static int Stars(const platform::PreferenceStore& store, int difficulty, int level_index);
  // Every star won, over all the levels' records in the save.
  static int Total_Stars(const platform::PreferenceStore& store);
};
