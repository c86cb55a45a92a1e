// The win scene: which reward cards the prizes make, collecting them one
// press at a time and where the last card leads, the packet while the glass
// opens, one credit per card over two showings in one run, the car model the
// player drove in its paint, and the drive's stars, time and best.
#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "Cards_Fixture.h"
#include "cards/Level_Prize_SO_Base_Class.h"
#include "cards/Win_Canvas.h"
#include "cards/Win_Car_Model.h"
#include "cards/Win_Card.h"
#include "cards/Win_Result.h"
#include "persistence/Level_Records.h"
#include "garage/Garage_Cars_1_color_SO_Base_Class.h"
#include "garage/Garage_Cars_2_color_SO_Base_Class.h"
#include "persistence/Save_Manager.h"
#include "platform/audio/SoundSource.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/Json_Files.h"

namespace {

using cards_test::Cards_Fixture;
using platform::SceneObject;

// Each test writes the save keys first and then loads the scene through open(), so the prizes,
// difficulty and car under test are in place before the win screen starts. The helpers look their
// objects up in the scene now loaded, and collect_all() plays the presses until that scene gives
// way to the next.
class Win_Scene : public Cards_Fixture {
 protected:
  // The win of a drive at difficulty d, level index i (d 0: the tutorial).
  Win_Canvas& open(int d, int i) {
    // The tutorial is marked by the key being absent, so difficulty 0 has to erase it; a key left
    // over from an earlier case would turn the tutorial into an ordinary win.
    if (d > 0) store.set_int(Save_Keys::is_Tutorial_played_new, 1);
    else store.erase(Save_Keys::is_Tutorial_played_new);
    store.set_int(Save_Keys::Selected_Level_Difficulty, d);
    store.set_int(Save_Keys::Level_Index, i);
    // This throws because gtest's ASSERT macros return void and cannot be used in a function that
    // returns a reference.
    if (!engine.load_scene_now("Win_Scene")) throw std::runtime_error("no win scene");
    frames(1);
    return canvas();
  }
  // Looked up anew at each call, since every open() loads the scene again and a canvas kept from
  // before would belong to the old one.
  Win_Canvas& canvas() { return *find("/Win_Canvas").get_component<Win_Canvas>(); }
  SceneObject& container() { return find("/Win_Canvas/Cards/Card_Container"); }
  platform::Button& packet() { return *canvas().Win_Card_Packet_Button; }
  // Sets one level's prizes in the cached record, as if authored so.
  void prizes(int d, int i, int cash, int diamonds) {
    // The record is shared through the engine's resources, so a change made here stays for later
    // cases of the same test. Only difficulties 1 and 3 are told apart: any other d would write
    // into the lists of difficulty 1.
    auto record = engine.resources().record<Level_Prize_SO_Base_Class>(Level_Prize_SO_Base_Class::Path);
    auto& c = d == 3 ? record->Difficulty_3_Cash_Prize : record->Difficulty_1_Cash_Prize;
    auto& g = d == 3 ? record->Difficulty_3_Diamond_Prize : record->Difficulty_1_Diamond_Prize;
    // Grows the list when the index lies past its end and never shrinks it: index 2 on a list of
    // one makes it three long, with 0 in the gap, while a list of four stays as it is.
    c.resize(std::max<std::size_t>(c.size(), static_cast<std::size_t>(i) + 1));
    g.resize(std::max<std::size_t>(g.size(), static_cast<std::size_t>(i) + 1));
    c[static_cast<std::size_t>(i)] = cash;
    g[static_cast<std::size_t>(i)] = diamonds;
  }
  // Presses the packet whenever it takes a press and no card is on its way,
  // until the scene changes; returns the next scene.
  std::string collect_all() {
    // The scene's address tells when it changes. The guard allows 40 rounds of 0.3 s, about 12 s
    // of play; if nothing leads on by then, the name returned is still that of the win scene and
    // the caller's comparison fails instead of the test hanging.
    const platform::Scene* before = engine.scene_or_null();
    for (int guard = 0; guard < 40 && engine.scene_or_null() == before; ++guard) {
      seconds(0.3f);
      // Checked again after the wait, because packet() goes through the win canvas, which the next
      // scene does not have.
      if (engine.scene_or_null() != before) break;
      if (packet().is_interactable()) tap(packet().object());
    }
    return engine.scene().name();
  }
};

TEST_F(Win_Scene, ThePrizesDecideTheCardsTopToBottom) {
  struct Card {
    const char* name;
    const char* text;  // nullptr: the template's own
    std::string art;
  };
  struct Case {
    const char* name;
    int d, i;
    // Without a value the record is left alone, so the case reads what the content holds.
    std::optional<std::pair<int, int>> prizes;  // cash, diamonds
    std::vector<Card> cards;
  };
  // The cases share one engine and run in order. The pair (2, 1) is never overwritten, so its 200
  // and 1 come from the content. A level card appears only beside a prize card, the tutorial gets
  // cash alone, and a negative amount drops all the cards, even with 3 diamonds next to it.
  const std::vector<Case> cases = {
      {"difficulty 3, index 2", 3, 2, std::pair{250, 5},
       {{"Cash_Win_Card", "250", "cards/dollar"}, {"Diamond_Win_Card", "5", "cards/diamond"},
        {"Level_Win_Card", nullptr, "cards/rewardcard_3"}}},
      {"cash only", 1, 0, std::pair{300, 0}, {{"Cash_Win_Card", "300", "cards/dollar"},
                                              {"Level_Win_Card", nullptr, "cards/rewardcard_1"}}},
      {"diamonds only", 1, 0, std::pair{0, 2}, {{"Diamond_Win_Card", "2", "cards/diamond"},
                                                {"Level_Win_Card", nullptr, "cards/rewardcard_1"}}},
      {"the record's own", 2, 1, std::nullopt, {{"Cash_Win_Card", "200", "cards/dollar"},
                                                {"Diamond_Win_Card", "1", "cards/diamond"},
                                                {"Level_Win_Card", nullptr, "cards/rewardcard_2"}}},
      {"tutorial", 0, 0, std::nullopt, {{"Cash_Win_Card", "100", "cards/dollar"}}},
      {"no prizes", 1, 1, std::pair{0, 0}, {}},
      {"a negative prize", 1, 1, std::pair{-10, 3}, {}},
      {"no such difficulty", 7, 0, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.prizes) prizes(c.d, c.i, c.prizes->first, c.prizes->second);
    open(c.d, c.i);
    // Long enough for the glass to finish: the packet is still shut about 2.1 s after loading and
    // takes presses by 2.6 s.
    seconds(2.6f);
    // Top to bottom: the last child is drawn last, on top.
    const SceneObject& box = container();
    // Fatal on a mismatch, as the loop below indexes the children by the expected count.
    ASSERT_EQ(box.child_count(), static_cast<int>(c.cards.size()));
    for (std::size_t k = 0; k < c.cards.size(); ++k) {
      // Counts back from the last child: with three cards, k = 0, 1, 2 reads children 2, 1, 0.
      const SceneObject& card = box.child(box.child_count() - 1 - static_cast<int>(k));
      EXPECT_EQ(card.name(), c.cards[k].name);
      EXPECT_EQ(card.transform().local_scale(), platform::Vec3(0.0f)) << "hidden until collected";
      EXPECT_EQ(card.get_component<platform::Image>()->sprite, c.cards[k].art);
      EXPECT_EQ(card.get_component_in_children<platform::Text>(true)->text, c.cards[k].text ? c.cards[k].text : "");
      EXPECT_FALSE(card.get_component<platform::Animator>()->enabled());
    }
    EXPECT_TRUE(packet().is_interactable());
    EXPECT_EQ(packet().listener_count(), 1) << "bound to the top card, or to the way on without one";
  }
}

TEST_F(Win_Scene, CollectingEveryCardCreditsItOnceAndTheLastOneLeadsOn) {
  struct Case {
    const char* name;
    int d, i;
    int dollars, diamonds;
    const char* next;
  };
  prizes(3, 2, 250, 5);
  const Case cases[] = {
      {"tutorial", 0, 0, 100, 0, "Garage"},
      {"difficulty 3, index 2", 3, 2, 250, 5, "Card_Scene_1"},
      {"difficulty 1, index 1", 1, 1, 140, 0, "Card_Scene_1"},
      {"difficulty 5, index 1", 5, 1, 500, 3, "Card_Scene_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both balances start afresh in each case, so the sums do not build up: difficulty 3, index 2
    // must end at 1000 + 250 = 1250 dollars and 10 + 5 = 15 diamonds.
    store.set_int(Save_Keys::Dollar_Count, 1000);
    store.set_int(Save_Keys::Diamond_Count, 10);
    // A new trace for each case keeps the rewards of the case before out of the totals below.
    const auto trace = open_trace();
    open(c.d, c.i);
    EXPECT_EQ(collect_all(), c.next);
    EXPECT_EQ(saved_int(Save_Keys::Dollar_Count), 1000 + c.dollars);
    EXPECT_EQ(saved_int(Save_Keys::Diamond_Count), 10 + c.diamonds);
    // In the tutorial case open() erased this key, so finding it here shows that playing through
    // the win scene wrote it.
    EXPECT_EQ(store.has(Save_Keys::is_Tutorial_played_new), true);
    int cash = 0, diamonds = 0, levels = 0;
    // The traced rewards are added up apart from the saved balance, so a credit without its event,
    // or an event without its credit, shows as a difference.
    for (const auto& r : events("reward")) {
      if (r["kind"] == "cash") cash += r["amount"].get<int>();
      if (r["kind"] == "diamond") diamonds += r["amount"].get<int>();
      if (r["kind"] == "level") ++levels;
    }
    EXPECT_EQ(cash, c.dollars);
    EXPECT_EQ(diamonds, c.diamonds);
    EXPECT_EQ(levels, c.d > 0 ? 1 : 0);
  }
}

TEST_F(Win_Scene, ThePacketTakesNoPressWhileTheGlassOpens) {
  Win_Canvas& win = open(1, 0);
  ASSERT_TRUE(win.glass);
  seconds(1.0f);
  // A press halfway through the opening must leave no mark: no card stack and no sound.
  tap(packet().object());
  EXPECT_FALSE(packet().interactable());
  EXPECT_FALSE(win.WinCard) << "no card stack yet";
  EXPECT_FALSE(find("/KEMANCi_2").get_component<platform::SoundSource>()->is_playing());
  seconds(1.1f);
  // 60 degrees up at 2 s, about the car's own yaw.
  const platform::Vec3 e = win.glass->transform().euler_angles();
  // Angles read from 0 to 360, so a turn of -60 degrees comes back as 300.
  EXPECT_NEAR(e.x, 300.0f, 0.5f);
  EXPECT_NEAR(e.y, win.CarModel->transform().euler_angles().y, 0.5f);
  // The glass is already up, yet the packet stays shut a little longer; it opens somewhere in the
  // next half second.
  EXPECT_FALSE(packet().interactable());
  seconds(0.5f);
  EXPECT_TRUE(packet().interactable());
  EXPECT_TRUE(win.WinCard);
}

// With reduced motion the glass stands open from the first frames; the
// packet still waits its time.
TEST_F(Win_Scene, WithReducedMotionTheGlassIsOpenAtOnce) {
  store.set_int(Save_Keys::Reduced_Motion, 1);
  Win_Canvas& win = open(1, 0);
  ASSERT_TRUE(win.glass);
  frames(2);
  EXPECT_NEAR(win.glass->transform().euler_angles().x, 300.0f, 0.5f);
  EXPECT_FALSE(packet().interactable());
  seconds(2.5f);
  EXPECT_TRUE(packet().interactable());
}

TEST_F(Win_Scene, TwoShowingsInOneRunCreditEachCardOnce) {
  store.set_int(Save_Keys::Dollar_Count, 0);
  store.set_int(Save_Keys::Diamond_Count, 0);
  // The second showing reuses the clips that the first one loaded, which is where anything added
  // to them twice would come to light.
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    open(5, 0);
    EXPECT_EQ(collect_all(), "Card_Scene_1");
  }
  // Difficulty 5, index 0 pays 450 dollars and 2 diamonds, so two showings make 900 and 4.
  EXPECT_EQ(saved_int(Save_Keys::Dollar_Count), 2 * 450);
  EXPECT_EQ(saved_int(Save_Keys::Diamond_Count), 2 * 2);
  // The shared clips carry each collect event once.
  for (const char* path : {Win_Card::Cash_Controller, Win_Card::Diamond_Controller, Win_Card::Level_Controller}) {
    const auto& events = platform::AnimationController::load(engine.resources(), path)->first_clip().events;
    // rfind with position 0 matches only at the start of the name. An event added again by the
    // second showing would make the count 2.
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const auto& e) { return e.function.rfind("End_Collect_", 0) == 0; }),
              1)
        << path;
  }
}

TEST_F(Win_Scene, TheCarModelIsTheCarDrivenInItsStoredPaintWithItsGlassApart) {
  store.set_int(Save_Keys::Selected_Car_Index, 3);
  store.set_int(Save_Keys::Car_Owned(3), 1);
  store.set_int(Save_Keys::Car_Color_3_Main, 1);
  store.set_int(Save_Keys::Car_Color_3_Line, 2);
  Win_Canvas& win = open(1, 0);
  const auto record = engine.resources().record<Garage_Cars_2_color_SO_Base_Class>("Showcase/SOs/Paints/Garage_Car_4");
  int body = 0, line = 0, glass = 0;
  for (auto* drawer : win.CarModel->get_components_in_children<platform::MeshDrawer>()) {
    for (int s = 0; s < drawer->material_count(); ++s) {
      const std::string& name = drawer->shared_material(s)->name;
      if (name == "Body") {
        EXPECT_EQ(drawer->drawn_material(s)->color, record->Unlocked_Colors_1[1]);
        ++body;
      } else if (name == "White Line") {
        EXPECT_EQ(drawer->drawn_material(s)->color, record->Unlocked_Colors_2[2]);
        ++line;
      }
    }
    for (const auto& part : drawer->parts)
      if (drawer->shared_material(part.material)->name == "Glass") {
        EXPECT_TRUE(drawer->object().is_descendant_of(*win.glass)) << "every pane opens with the glass";
        ++glass;
      }
  }
  EXPECT_GE(body, 2) << "the body and the roof";
  EXPECT_GE(line, 1);
  EXPECT_GE(glass, 1);
  // Its own copies: the template the drive spawns from keeps its paint.
  const auto& shared = *win.CarModel->find_path("Model/Body")->get_component<platform::MeshDrawer>();
  EXPECT_NE(shared.shared_material(0)->color, record->Unlocked_Colors_1[1]);

  // A stored car the list does not have, or one not owned, and a paint
  // index outside its list: the first car the drive went in, in the first
  // colour, without a fault.
  const auto trace = open_trace();
  store.set_int(Save_Keys::Car_Color(0), 7);
  for (const int stored : {42, 5}) {
    SCOPED_TRACE(stored);
    store.set_int(Save_Keys::Selected_Car_Index, stored);
    open(1, 0);
    EXPECT_EQ(canvas().CarModel->get_component<Win_Car_Model>()->car_index, 0);
    EXPECT_NE(canvas().glass.get(), nullptr);
    const auto first = engine.resources().record<Garage_Cars_1_color_SO_Base_Class>("Showcase/SOs/Paints/Garage_Car_1");
    const auto& drawer = *canvas().CarModel->find_path("Model/Body")->get_component<platform::MeshDrawer>();
    for (int slot = 0; slot < drawer.material_count(); ++slot) {
      if (drawer.shared_material(slot)->name == "Body") {
        EXPECT_EQ(drawer.drawn_material(slot)->color, first->Colors[0]);
      }
    }
  }
  EXPECT_TRUE(events("fault").empty());
}

// The tutorial's cash card pays once: its flag is on the disk with the
// prize, so a game killed after the payment neither replays the tutorial
// nor pays it again.
TEST_F(Win_Scene, TheTutorialsPrizeNeverReachesTheDiskWithoutItsFlag) {
  store.set_int(Save_Keys::Dollar_Count, 100);
  int paid_flushes = 0;
  store.set_flush_listener([&] {
    const auto saved = test::json_from_file(store.file_path())["values"];
    if (saved.value(Save_Keys::Dollar_Count, nlohmann::json::object()).value("int", 0) <= 100) return;
    ++paid_flushes;
    EXPECT_TRUE(saved.contains(Save_Keys::is_Tutorial_played_new)) << "flush " << paid_flushes;
  });
  open(0, 0);
  EXPECT_EQ(collect_all(), "Garage");
  store.set_flush_listener({});
  EXPECT_GE(paid_flushes, 1);
}

TEST_F(Win_Scene, TheResultShowsTheDrivesStarsTimeAndTheLevelsBest) {
  const std::string at = "/Win_Canvas/Result/";
  auto star = [&](int k) { return find(at + "Star_" + std::to_string(k)).get_component<platform::Image>()->sprite; };
  auto text = [&](const char* name) { return find(at + name).get_component<platform::Text>()->text; };
  struct Case {
    const char* name;
    float seconds;
    bool in_time;
    int level;
    int stars;
    const char* time;
    const char* best;
    bool new_best;
  };
  store.set_float(Save_Keys::Best_Time(3, 4), 50.0f);
  const Case cases[] = {
      {"a new best", 41.24f, true, 4, 3, "TIME  41.2 s", "BEST  41.2 s", true},
      {"slower than the best", 50.0f, true, 4, 2, "TIME  50.0 s", "BEST  41.2 s", false},
      {"after the countdown ran out", 70.0f, false, 5, 0, "TIME  70.0 s  (over time)", "BEST  -", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Level_Records::Record_Win(engine, 3, c.level, c.seconds, 60, c.in_time);
    open(3, c.level);
    ASSERT_TRUE(find("/Win_Canvas/Result").active_self());
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(star(k), k <= c.stars ? "Cards/Star" : "Cards/Star_Empty") << k;
    EXPECT_EQ(text("Time"), c.time);
    EXPECT_EQ(text("Best"), c.best);
    EXPECT_EQ(find(at + "New_Best").active_self(), c.new_best);
  }
  // No result for the level the save says was won (the scene opened on its
  // own, or after the tutorial): the panel stays hidden.
  open(3, 6);
  EXPECT_FALSE(find("/Win_Canvas/Result").active_self());
  open(0, 0);
  EXPECT_FALSE(find("/Win_Canvas/Result").active_self());
}

}  // namespace
