// The card scene: the deal from the stored counts, the first-run defaults,
// the shuffle, when the cards can be tapped, the pick with its controllers
// and turns, the wait and the load of the drive, no pick, and the garage
// button during the wait.
#include <algorithm>
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "Cards_Fixture.h"
#include "cards/Animation_Card.h"
#include "cards/Level_Manager.h"
#include "persistence/Save_Manager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

using cards_test::Cards_Fixture;
using platform::SceneObject;

// Runs the real card scene from the content folder. The helpers look their objects up by path in
// the active scene on each call, so they follow a reopened scene; a reference kept from before
// another open() does not.
class Card_Scene : public Cards_Fixture {
 protected:
  using Counts = std::array<int, 5>;

  // The card scene on a save holding these counts (none: an empty save).
  Level_Manager& open(const Counts* counts = nullptr) {
    // Without counts the store is left as it stands, not cleared, so a second open() plays on
    // whatever the first one saved. Level 1 sits at index 0.
    if (counts)
      for (int level = 1; level <= 5; ++level)
        store.set_int(Save_Keys::Card_Count(level), (*counts)[static_cast<std::size_t>(level - 1)]);
    if (!engine.load_scene_now("Card_Scene_1")) throw std::runtime_error("no card scene");
    // The tests read the deal straight after open(), so the scene gets its first frame here.
    frames(1);
    return manager();
  }
  Level_Manager& manager() { return *find("/Level_Manager").get_component<Level_Manager>(); }
  // Positions run from 0 to 4, but the controller files are numbered from 1: position 2 plays
  // Card_3.
  SceneObject& card(int p) { return find("/Card_Scene_Canvas/Panel/Card_" + std::to_string(p)); }
  platform::Button& button(int p) { return *card(p).find_child("Back")->get_component<platform::Button>(); }
  // Gives an empty string when the card has no animator or no controller, so a comparison fails
  // with a readable message.
  std::string controller_of(int p) {
    auto* a = card(p).get_component<platform::Animator>();
    return a && a->controller ? a->controller->resource_path() : "";
  }
  float yaw(int p) { return card(p).transform().euler_angles().y; }
};

TEST_F(Card_Scene, DealsTheStoredCountsHigherLevelsFirstAndAtMostFive) {
  struct Case {
    Counts counts;
    std::vector<int> dealt;  // sorted
  };
  // Hands are filled from level 5 down until five cards are out. For 3/0/0/0/3 the three fives go
  // first and leave two places, so only two of the three ones are dealt. A count of -1 deals
  // nothing, and six twos are cut to five.
  const Case cases[] = {
      {{5, 0, 0, 0, 0}, {1, 1, 1, 1, 1}},
      {{3, 0, 0, 0, 3}, {1, 1, 5, 5, 5}},
      {{-1, 6, 0, 0, 0}, {2, 2, 2, 2, 2}},
      {{0, 1, 2, 1, 1}, {2, 3, 3, 4, 5}},
      {{1, 1, 1, 1, 1}, {1, 2, 3, 4, 5}},
      // A damaged save with fewer than five: the hand is filled with level 1.
      {{0, 2, 0, 0, 0}, {1, 1, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.counts[0] << "/" << c.counts[1] << "/" << c.counts[2] << "/" << c.counts[3]
                                    << "/" << c.counts[4]);
    const auto trace = open_trace();
    Level_Manager& m = open(&c.counts);
    // A copy, because it is sorted at the end, while the checks by position and against the trace
    // need the shuffled order.
    std::vector<int> dealt = m.Card_Levels_to_Spawn;
    ASSERT_EQ(dealt.size(), 5u);
    std::vector<int> by_position;
    for (int p = 0; p < 5; ++p) {
      SCOPED_TRACE(p);
      SceneObject& k = card(p);
      const int level = k.get_component<Animation_Card>()->level;
      EXPECT_EQ(level, dealt[static_cast<std::size_t>(p)]);
      // Before a pick the face is the first child and inactive. The pick moves it to the end, so
      // the test of the pick finds it by name instead.
      SceneObject& face = k.child(0);
      EXPECT_EQ(face.get_component<platform::Image>()->sprite, "level_" + std::to_string(level));
      EXPECT_FALSE(face.active_self());
      EXPECT_FALSE(button(p).interactable());
      EXPECT_EQ(controller_of(p), "Animations/Card_" + std::to_string(p + 1) + "_Controller");
      EXPECT_EQ(m.Spawned_Card_Animators[static_cast<std::size_t>(p)].get(), k.get_component<platform::Animator>());
    }
    const auto deals = events("card_deal");
    ASSERT_EQ(deals.size(), 1u);
    EXPECT_EQ(deals[0]["levels"].get<std::vector<int>>(), dealt);
    // The shuffle leaves the order open, so only the make-up of the hand is compared; the shuffle
    // test checks the order.
    std::sort(dealt.begin(), dealt.end());
    EXPECT_EQ(dealt, c.dealt);
  }
}

// A hand filled up with level-1 cards is the hand the store holds, on the
// disk too, so that a won level 1 moves one of its cards; a full hand (even
// one of more than five) is left as stored.
TEST_F(Card_Scene, AHandFilledUpIsStoredSoThatALevelOneWinMovesACard) {
  struct Case {
    Counts stored, after_deal, after_win;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0}, {5, 0, 0, 0, 0}, {4, 1, 0, 0, 0}},
      {{-2, 2, 0, 0, 0}, {3, 2, 0, 0, 0}, {2, 3, 0, 0, 0}},
      {{3, 0, 0, 0, 3}, {3, 0, 0, 0, 3}, {2, 1, 0, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored[0] << "/" << c.stored[1] << "/" << c.stored[4]);
    open(&c.stored);
    for (int level = 1; level <= 5; ++level) {
      const auto i = static_cast<std::size_t>(level - 1);
      EXPECT_EQ(store.get_int(Save_Keys::Card_Count(level), -1), c.after_deal[i]) << "level " << level;
      if (c.stored != c.after_deal) {
        EXPECT_EQ(saved_int(Save_Keys::Card_Count(level)), c.after_deal[i]) << "on the disk";
      }
    }
    Save_Manager::Increase_Current_Level_Card(engine, 1);
    for (int level = 1; level <= 5; ++level)
      EXPECT_EQ(store.get_int(Save_Keys::Card_Count(level)), c.after_win[static_cast<std::size_t>(level - 1)]);
  }
}

TEST_F(Card_Scene, AFirstRunSeedsItsDefaultsUnflushedAndStoresDifficultyOne) {
  Level_Manager& m = open();
  EXPECT_EQ(m.Card_Levels_to_Spawn, std::vector<int>(5, 1));
  EXPECT_EQ(store.get_int(Save_Keys::Selected_Level_Difficulty), 1);
  EXPECT_EQ(store.get_int(Save_Keys::Is_Blocks_Exist), 1);
  EXPECT_EQ(store.get_int(Save_Keys::Card_Count(1)), 5);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  for (int level = 2; level <= 5; ++level) EXPECT_EQ(store.get_int(Save_Keys::Card_Count(level), -1), 0);
  for (const char* key : {Save_Keys::Time_Mission_Index, Save_Keys::Parking_Mission_Index})
    EXPECT_EQ(store.get_int(key, -1), 0) << key;
  EXPECT_TRUE(store.dirty()) << "the defaults are not flushed";

  // The difficulty is seeded only with the counts: a save that has cards
  // but no difficulty keeps none.
  store.erase_all();
  // One stored count is enough for the save to pass as an old one, so no defaults are seeded on
  // this opening.
  store.set_int(Save_Keys::Card_Count(1), 5);
  open();
  EXPECT_FALSE(store.has(Save_Keys::Selected_Level_Difficulty));
}

// Replays the shuffle beside the game. Counts 0/1/2/1/1 give 5, 4, 3, 3, 2 before it, highest
// level first; then slot i, from 0 up, swaps with the slot drawn by range(i, 5). Both generators
// start from the same seed, so a further draw from the engine's generator before the deal, or
// another starting order, would break the match.
TEST_F(Card_Scene, TheShuffleIsFisherYatesGoingForwardOnTheEnginesRandomNumbers) {
  const Counts counts{0, 1, 2, 1, 1};
  for (const std::uint64_t seed : {1u, 7u, 20240611u}) {
    SCOPED_TRACE(seed);
    engine.random().seed(seed);
    platform::Random expected_random(seed);
    std::vector<int> expected{5, 4, 3, 3, 2};
    for (int i = 0; i < 5; ++i) std::swap(expected[static_cast<std::size_t>(i)],
                                          expected[static_cast<std::size_t>(expected_random.range(i, 5))]);
    EXPECT_EQ(open(&counts).Card_Levels_to_Spawn, expected);
  }
}

// open() steps one frame and 0.9 s adds 54, so the first check falls at about 0.92 s. Nine more
// frames bring the second to about 1.07 s, just past the mark. The second showing runs in the same
// engine, where the shared clip may already carry the event.
TEST_F(Card_Scene, CardsBecomeTappableWhenTheirDealReachesOneSecondInEveryShowing) {
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    open();
    seconds(0.9f);
    for (int p = 0; p < 5; ++p) EXPECT_FALSE(button(p).interactable()) << p;
    seconds(0.15f);
    for (int p = 0; p < 5; ++p) EXPECT_TRUE(button(p).interactable()) << p;
    // The event lives on the shared clip once, however often the scene opens.
    for (int p = 0; p < 5; ++p) {
      const auto& clip = card(p).get_component<platform::Animator>()->controller->first_clip();
      // If an opening added the event without looking for it first, the second showing would count
      // two.
      EXPECT_EQ(std::count_if(clip.events.begin(), clip.events.end(),
                              [](const auto& e) { return e.function == "End_Reach_Center_anim"; }),
                1);
    }
  }
}

TEST_F(Card_Scene, APickAtPositionTwoTurnsItHalfRoundTheOthersBy150AndLoadsTheDriveTwoSecondsLater) {
  const Counts counts{1, 1, 1, 1, 1};
  store.set_int(Save_Keys::Unstopped_Play_count, 4);
  const auto trace = open_trace();
  Level_Manager& m = open(&counts);
  seconds(1.2f);
  // The hand holds one card of each level in shuffled order, so the level at position 2 has to be
  // read before the tap.
  const int level = card(2).get_component<Animation_Card>()->level;
  tap(button(2).object());
  EXPECT_TRUE(m.is_Level_Selected);
  EXPECT_EQ(m.selected_card_index, 2);
  EXPECT_EQ(m.selected_level, level);
  EXPECT_EQ(controller_of(2), "Animations/Card_3_True_Controller");
  for (int p : {0, 1, 3, 4}) EXPECT_EQ(controller_of(p), "Animations/Card_" + std::to_string(p + 1) + "_False_Controller");
  EXPECT_TRUE(find("/KEMANCi_2").get_component<platform::SoundSource>()->is_playing());
  EXPECT_FALSE(find("/Card_Scene_Canvas/Hint").active_self()) << "the hint goes with the pick";
  // One pick: every card stops taking taps, and keeps its look.
  for (int p = 0; p < 5; ++p) {
    EXPECT_FALSE(button(p).interactable()) << p;
    // With equal colours, switching the button off does not dim the card while it turns.
    EXPECT_EQ(button(p).colors.disabled, button(p).colors.normal) << p;
  }
  // A tap on another card after the pick must change nothing; the trace check at the end also
  // expects a single pick.
  tap(button(4).object());
  EXPECT_EQ(m.selected_card_index, 2);

  seconds(1.0f);
  EXPECT_NEAR(yaw(2), 180.0f, 0.5f);
  for (int p : {0, 1, 3, 4}) EXPECT_NEAR(yaw(p), 150.0f, 0.5f) << p;
  for (int p = 0; p < 5; ++p) {
    // Looked up by name, as the face is no longer child 0 once it has moved above the back.
    SceneObject& face = *card(p).find_child("Face");
    EXPECT_TRUE(face.active_self()) << p;
    EXPECT_EQ(face.sibling_index(), card(p).child_count() - 1) << "drawn on top of the back";
  }
  EXPECT_FALSE(engine.pending_load()) << "the drive waits two seconds";
  EXPECT_EQ(store.get_int(Save_Keys::Unstopped_Play_count), 4);

  // This brings the check to 122 frames after the release that made the pick, just past the two
  // seconds (120 frames). The load takes a few frames to activate, so it is still pending here;
  // extra frames stepped earlier in the test could find the drive already open.
  seconds(1.0f);
  EXPECT_EQ(engine.pending_load(), "Map");
  // Read from disk: the level and the raised count, 4 to 5, must be flushed by the time the load
  // is under way.
  EXPECT_EQ(saved_int(Save_Keys::Selected_Level_Difficulty), level);
  EXPECT_EQ(saved_int(Save_Keys::Unstopped_Play_count), 5);
  SceneObject& loading = find("/Card_Scene_Canvas/Loading_Image");
  EXPECT_TRUE(loading.active_self());
  EXPECT_EQ(loading.sibling_index(), loading.parent()->child_count() - 1);
  const auto picks = events("card_pick");
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0]["index"], 2);
  EXPECT_EQ(picks[0]["level"], level);
}

// With reduced motion the cards show their faces at once instead of
// spinning; the drive loads as it does otherwise.
TEST_F(Card_Scene, WithReducedMotionAPickTurnsTheCardsAtOnce) {
  const Counts counts{1, 1, 1, 1, 1};
  store.set_int(Save_Keys::Reduced_Motion, 1);
  open(&counts);
  seconds(1.2f);
  tap(button(2).object());
  frames(2);
  EXPECT_NEAR(yaw(2), 180.0f, 0.5f);
  for (int p : {0, 1, 3, 4}) EXPECT_NEAR(yaw(p), 150.0f, 0.5f) << p;
  for (int p = 0; p < 5; ++p) EXPECT_TRUE(card(p).find_child("Face")->active_self()) << p;
  seconds(2.0f);
  EXPECT_EQ(engine.pending_load(), "Map");
}

TEST_F(Card_Scene, WithoutATapTheStoredDifficultyStaysAndTheDriveNeverLoads) {
  const Counts counts{2, 3, 0, 0, 0};
  // Level 4 is not among the dealt ones and twos, so a difficulty written by the deal itself would
  // show.
  store.set_int(Save_Keys::Selected_Level_Difficulty, 4);
  open(&counts);
  seconds(10.0f);
  EXPECT_EQ(store.get_int(Save_Keys::Selected_Level_Difficulty), 4);
  EXPECT_FALSE(engine.pending_load());
  EXPECT_EQ(engine.scene().name(), "Card_Scene_1");
}

TEST_F(Card_Scene, TheGarageButtonDuringTheWaitResetsTheUnstoppedPlayCountAndOpensTheGarageAtOnce) {
  // All five cards are level 3 and the stored difficulty is 1, so a pick that got stored would
  // show whichever card was tapped.
  const Counts counts{0, 0, 5, 0, 0};
  store.set_int(Save_Keys::Selected_Level_Difficulty, 1);
  store.set_int(Save_Keys::Unstopped_Play_count, 6);
  open(&counts);
  seconds(1.2f);
  tap(button(0).object());
  seconds(0.5f);
  SceneObject& garage = find("/Card_Scene_Canvas/Garage_Button");
  const platform::Vec2 at = platform::UiRect::of(garage).screen_center();
  engine.input().touch_down(8, at);
  frames(1);
  engine.input().touch_up(8, at);
  frames(1);
  EXPECT_EQ(engine.scene().name(), "Garage");
  EXPECT_EQ(saved_int(Save_Keys::Unstopped_Play_count), 0);
  // About a second and a half of the wait was left. Three more seconds would bring out a wait that
  // outlived its scene, as it would store the 3.
  seconds(3.0f);
  EXPECT_EQ(store.get_int(Save_Keys::Selected_Level_Difficulty), 1) << "the pick was never stored";
}

TEST_F(Card_Scene, AClockLeftStoppedIsStartedAndTheSessionManagersCopyStaysIdle) {
  const auto trace = open_trace();
  // This call is itself traced, after the trace opened above, so the scene's restart of the clock
  // is the second event, scales[1].
  engine.set_time_scale(0.0f);
  open();
  EXPECT_EQ(engine.time_scale(), 1.0f);
  const auto scales = events("time_scale");
  ASSERT_EQ(scales.size(), 2u);
  EXPECT_EQ(scales[1]["value"], 1.0);

  auto& idle = engine.new_scene("Map").create_object("_VexaSceneManager").add_component<Level_Manager>();
  // Set before the first frame, so the manager runs with it from the start. The emptied store and
  // the stopped clock then reveal a deal, a seeded default or a restarted clock.
  idle.for_SceneManager = true;
  store.erase_all();
  engine.set_time_scale(0.0f);
  frames(2);
  EXPECT_TRUE(idle.Card_Levels_to_Spawn.empty());
  EXPECT_TRUE(store.keys().empty());
  EXPECT_EQ(engine.time_scale(), 0.0f);
}

}  // namespace
