// Scene and template files, references by path, and the resources root.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Probe.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/render/Material.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SceneLoader.h"
#include "platform/ui/Button.h"
#include "support/Trace_Lines.h"

namespace fs = std::filesystem;
using test::Probe;

namespace {

// Gives each test its own content folder, named after the process and the test so that runs side
// by side do not share files. A test writes its JSON first and then loads it through an engine
// started on config().
class ContentFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("curbside-content-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "resources" / "Props");
    write("scenes/scene_list.json", R"({"scenes": ["Town"]})");
    // The log outlives a single test, so counts taken from it must start from nothing.
    test::probe_log().clear();
  }
  void TearDown() override { fs::remove_all(root); }
  void write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  }
  platform::EngineConfig config() const {
    platform::EngineConfig c;
    c.content_root = root.string();
    return c;
  }
  // "place: what" of every fault traced since the trace was opened.
  std::vector<std::string> traced_faults() {
    // This ends the trace, so call it after every load under test; faults of later loads would not
    // be in the list.
    platform::Trace::close();
    std::vector<std::string> out;
    for (const auto& f : test::trace_events(root / "trace.jsonl", "fault"))
      out.push_back(f.value("place", "") + ": " + f.value("what", ""));
    return out;
  }
  fs::path root;
};

}  // namespace

TEST_F(ContentFolder, SceneFileBuildsObjectsTemplatesAndForwardReferences) {
  // The ref names the template's own root, /Cone, yet the copy in the scene is called Cone A, so
  // the path cannot be looked up in the scene as written.
  write("resources/Props/Cone.json", R"({"template": {"name": "Cone", "tag": "Block",
      "components": [{"type": "Probe", "label": "cone", "target": {"ref": "/Cone/Tip"}}],
      "children": [{"name": "Tip", "position": [0, 1, 0]}]}})");
  // Manager comes first but refers to objects further down, so its references can be resolved only
  // once those exist. The Probe entry beside the template adds no second component: its value 9 is
  // laid over the template's Probe, which keeps its label.
  write("scenes/Town.json", R"({"name": "Town", "render": {"fog": {"mode": "linear"}},
    "objects": [
      {"name": "Manager", "components": [{"type": "Probe", "label": "mgr",
          "target": {"ref": "/Levels/Level 1"}, "partner": {"ref": "/Levels/Level 1/Cone A"}}]},
      {"name": "Levels", "children": [
        {"name": "Level 1", "active": false, "children": [
          {"template": "Props/Cone", "name": "Cone A", "position": [3, 0, 4],
           "components": [{"type": "Probe", "value": 9}]}]}]},
      {"name": "Broken", "components": [{"type": "NoSuchComponent"}, {"type": "Probe", "label": "ok", "value": "not a number"}]}
    ]})");
  platform::Engine engine(config());
  ASSERT_TRUE(engine.load_scene_now("Town"));
  auto& scene = engine.scene();
  EXPECT_EQ(scene.settings()["render"]["fog"]["mode"], "linear");

  auto* mgr = scene.find("Manager")->get_component<Probe>();
  auto* level = scene.find_path("/Levels/Level 1");
  ASSERT_NE(level, nullptr);
  EXPECT_FALSE(level->active_in_hierarchy());
  EXPECT_EQ(mgr->target.get(), level);

  auto& cone = level->child(0);
  EXPECT_EQ(cone.name(), "Cone A");
  EXPECT_EQ(cone.tag(), "Block");
  EXPECT_EQ(cone.transform().local_position(), platform::Vec3(3, 0, 4));
  auto* cp = cone.get_component<Probe>();
  ASSERT_EQ(cone.get_components<Probe>().size(), 1u);  // overridden, not added
  EXPECT_EQ(cp->value, 9);
  EXPECT_EQ(cp->label, "cone");
  EXPECT_EQ(cp->target.get(), cone.find_child("Tip"));  // remapped into the copy
  // The path names an object, but partner refers to a component, so it resolves to the Probe on
  // that object.
  EXPECT_EQ(mgr->partner.get(), cp);

  // The broken object keeps what could be read.
  auto* ok = scene.find("Broken")->get_component<Probe>();
  // The unknown component type is skipped and the entry after it is still read; the text given for
  // value leaves that field at 0.
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->label, "ok");
  EXPECT_EQ(ok->value, 0);

  // Objects of an inactive level were not created yet.
  EXPECT_EQ(std::count(test::probe_log().begin(), test::probe_log().end(), "cone:create"), 0);
  // The first activation runs the delayed create callback, once.
  level->set_active(true);
  EXPECT_EQ(std::count(test::probe_log().begin(), test::probe_log().end(), "cone:create"), 1);
}

TEST_F(ContentFolder, AMissingOrBrokenSceneFileKeepsTheCurrentScene) {
  // Cut off in the middle of the list, so parsing fails; Missing has no file at all. Both loads
  // return false and leave the running scene in place.
  write("scenes/Bad.json", "{ \"objects\": [ ");
  platform::Engine engine(config());
  engine.new_scene("Current");
  EXPECT_FALSE(engine.load_scene_now("Bad"));
  EXPECT_FALSE(engine.load_scene_now("Missing"));
  EXPECT_EQ(engine.scene().name(), "Current");
}

TEST_F(ContentFolder, ResourcePathsThatLeaveTheRootAreRefused) {
  write("resources/Props/Inside.json", "{}");
  write("secret.json", "{}");
  // Both links lie inside resources but lead out of it, so the check has to go by where a path
  // really ends, not by its text.
  fs::create_symlink(root / "secret.json", root / "resources" / "Props" / "Link.json");
  fs::create_directory_symlink(root / "scenes", root / "resources" / "Scenes");
  platform::Resources res(root / "resources");
  EXPECT_NO_THROW(res.file("Props/Inside", ".json"));
  // With .json added, the paths to secret and scene_list name files that exist, so their refusal
  // is not due to a missing file. Props/Missing stays inside the root and fails because nothing is
  // there.
  const std::vector<std::string> refused = {"../secret",  "Props/../../secret", "/etc/passwd", (root / "secret").string(),
                                            "Props/Link", "Scenes/scene_list",  "",            "Props/Missing"};
  for (const auto& bad : refused) {
    EXPECT_THROW(res.file(bad, ".json"), platform::Fault) << bad;
  }
}

// Scene files follow the resources' rule: a name from the scene list, the
// command line or a component stays inside scenes/, and so does the file it
// leads to; a scenes or resources folder that is itself a symlink leads out.
TEST_F(ContentFolder, SceneNamesAndFoldersThatLeaveTheContentAreRefused) {
  const fs::path outside = root.parent_path() / (root.filename().string() + "-outside");
  fs::create_directories(outside / "scenes");
  fs::create_directories(outside / "resources");
  std::ofstream(outside / "Map.json") << R"({"objects": [{"name": "Outside"}]})";
  std::ofstream(outside / "scenes" / "Map.json") << R"({"objects": [{"name": "Outside"}]})";
  std::ofstream(outside / "resources" / "Cone.json") << R"({"template": {"name": "Cone"}})";
  write("scenes/Town.json", R"({"objects": [{"name": "Inside"}]})");
  fs::create_symlink(outside / "Map.json", root / "scenes" / "Linked.json");
  const std::string escape = "../../" + outside.filename().string() + "/Map";
  write("scenes/scene_list.json", R"({"scenes": ["Town", ")" + escape + R"("]})");

  platform::Engine engine(config());
  ASSERT_TRUE(engine.load_scene_now("Town"));
  for (const std::string& name : {escape, std::string("Linked"), (outside / "Map").string(), std::string("")}) {
    EXPECT_FALSE(engine.load_scene_now(name)) << name;
  }
  // A component's request ends the same way, at the end of its frame.
  engine.load_scene(1);
  engine.step(1.0f / 60.0f);
  EXPECT_EQ(engine.scene().name(), "Town");

  // A content folder whose scenes/ and resources/ are symlinks to elsewhere.
  const fs::path linked = root / "linked";
  fs::create_directories(linked);
  fs::create_directory_symlink(outside / "scenes", linked / "scenes");
  fs::create_directory_symlink(outside / "resources", linked / "resources");
  platform::EngineConfig other;
  other.content_root = linked.string();
  platform::Engine elsewhere(other);
  EXPECT_FALSE(elsewhere.load_scene_now("Map"));
  EXPECT_THROW(elsewhere.resources().file("Cone", ".json"), platform::Fault);
  fs::remove_all(outside);
}

// Nesting that would recurse past any stack is refused: 10,000 nested
// children, and any tree past the documented depth, template copies
// counted, refuse the whole scene and leave the current one running; a tree
// at the limit is built whole. A template holding a copy of itself is
// skipped, as a missing template is.
TEST_F(ContentFolder, DeepOrEndlessObjectTreesAreRefusedWhole) {
  auto chain = [](int depth, const std::string& leaf) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "L)" + std::to_string(i + 1) + R"(", "children": [)";
    text += leaf;
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
  };
  auto scene_of = [](const std::string& objects) { return R"({"objects": [{"name": "Kept"}, )" + objects + "]}"; };
  const int limit = platform::SceneLoader::max_object_depth;
  write("resources/Props/Tall.json", R"({"template": )" + chain(2, "") + "}");
  write("resources/Props/Self.json", R"({"template": {"name": "Self", "children": [{"template": "Props/Self"}]}})");
  write("resources/Props/Ping.json", R"({"template": {"name": "Ping", "children": [{"template": "Props/Pong"}]}})");
  write("resources/Props/Pong.json", R"({"template": {"name": "Pong", "children": [{"template": "Props/Ping"}]}})");
  write("scenes/Deep.json", R"({"objects": [)" + chain(10000, "") + "]}");
  write("scenes/Past.json", scene_of(chain(limit + 1, "")));
  write("scenes/Stacked.json", scene_of(chain(limit - 1, R"({"template": "Props/Tall"})")));
  write("scenes/Limit.json", scene_of(chain(limit, "")));
  write("scenes/Fits.json", scene_of(chain(limit - 2, R"({"template": "Props/Tall"})")));
  write("scenes/Loop.json", scene_of(R"({"template": "Props/Self"}, {"template": "Props/Ping"})"));

  auto depth_of = [](platform::Scene& scene) {
    int deepest = 0;
    for (const auto& root : scene.roots()) {
      std::vector<std::pair<platform::SceneObject*, int>> open{{root.get(), 1}};
      while (!open.empty()) {
        auto [o, d] = open.back();
        open.pop_back();
        deepest = std::max(deepest, d);
        for (const auto& c : o->children()) open.emplace_back(c.get(), d + 1);
      }
    }
    return deepest;
  };
  platform::Engine engine(config());
  engine.new_scene("Current");
  for (const char* name : {"Deep", "Past", "Stacked"}) {
    EXPECT_FALSE(engine.load_scene_now(name)) << name;
    EXPECT_EQ(engine.scene().name(), "Current") << name;
  }
  for (const char* name : {"Limit", "Fits"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(engine.load_scene_now(name));
    EXPECT_NE(engine.scene().find("Kept"), nullptr);
    EXPECT_EQ(depth_of(engine.scene()), limit);
  }
  ASSERT_TRUE(engine.load_scene_now("Loop"));
  EXPECT_NE(engine.scene().find("Kept"), nullptr);
  EXPECT_NE(engine.scene().find("Self"), nullptr);
  EXPECT_NE(engine.scene().find("Ping"), nullptr);
}

// Templates of ten copies of templates of ten copies... would fill the
// memory long before they were built: the objects a scene or template
// expands to are counted as they are copied in, and past the limit the
// scene or template is refused whole.
TEST_F(ContentFolder, ScenesAndTemplatesThatExpandPastTheObjectLimitAreRefusedWhole) {
  // F5 is 11 objects, F4 111, ... F1 111111, F0 1111111.
  for (int level = 0; level <= 5; ++level) {
    std::string children;
    for (int i = 0; i < 10; ++i) {
      if (i) children += ", ";
      children += level == 5 ? R"({"name": "Leaf"})" : R"({"template": "Props/F)" + std::to_string(level + 1) + "\"}";
    }
    write("resources/Props/F" + std::to_string(level) + ".json",
          R"({"template": {"name": "F)" + std::to_string(level) + R"(", "children": [)" + children + "]}}");
  }
  write("scenes/Fan.json", R"({"objects": [{"name": "Kept"}, {"template": "Props/F0"}, {"template": "Props/F0"}]})");
  write("scenes/Twice.json", R"({"objects": [{"name": "Kept"}, {"template": "Props/F1"}, {"template": "Props/F1"}]})");
  write("scenes/Once.json", R"({"objects": [{"name": "Kept"}, {"template": "Props/F1"}]})");
  platform::Engine engine(config());
  ASSERT_TRUE(engine.trace().open((root / "trace.jsonl").string()));
  engine.new_scene("Current");

  // F0 is refused, once: the second copy of it is skipped at once.
  ASSERT_TRUE(engine.load_scene_now("Fan"));
  EXPECT_NE(engine.scene().find("Kept"), nullptr);
  EXPECT_EQ(engine.scene().find("F0"), nullptr);
  // Two copies of F1 fit no scene: the scene is refused whole.
  EXPECT_FALSE(engine.load_scene_now("Twice"));
  EXPECT_EQ(engine.scene().name(), "Fan");
  ASSERT_TRUE(engine.load_scene_now("Once"));
  EXPECT_NE(engine.scene().find("F1"), nullptr);

  const std::string too_many = " expands to more than " + std::to_string(platform::SceneLoader::max_objects) + " objects";
  const std::vector<std::string> faults = traced_faults();
  EXPECT_EQ(std::count(faults.begin(), faults.end(), "Fan:object: template \"Props/F0\"" + too_many), 2);
  EXPECT_EQ(std::count(faults.begin(), faults.end(), "scene load: scene \"Twice\"" + too_many), 1);
  EXPECT_EQ(faults.size(), 3u) << faults.at(0);
}

TEST_F(ContentFolder, KeysThatNoFieldDeclaresAreReportedAndTheRestIsRead) {
  write("resources/Props/Cone.json", R"({"template": {"name": "Cone",
      "components": [{"type": "Probe", "lable": "cone", "value": 4}]}})");
  write("resources/Paints/Red.json", R"({"class": "Material", "name": "Red", "colour": [1, 0, 0]})");
  write("scenes/Town.json", R"({"name": "Town", "objects": [
      {"name": "Manager", "postion": [1, 2, 3],
       "components": [{"type": "Probe", "enabled": false, "override": false, "label": "mgr", "vaule": 3}]},
      {"name": "Pause", "components": [{"type": "Button", "on_click": [{"op": "Pause", "tagret": "/Manager"}]}]},
      {"template": "Props/Cone", "name": "Cone A"},
      {"template": "Props/Cone", "name": "Cone B"}]})");
  platform::Engine engine(config());
  ASSERT_TRUE(engine.trace().open((root / "trace.jsonl").string()));
  ASSERT_TRUE(engine.load_scene_now("Town"));
  const auto paint = engine.resources().record<platform::Material>("Paints/Red");

  const std::vector<std::string> expected = {
      "Town:/Manager: unknown key \"postion\": no field has this name, so its value is ignored",
      "Town:/Manager[Probe]: unknown key \"vaule\": no field has this name, so its value is ignored",
      "Town:/Pause[Button].on_click: unknown key \"tagret\": no field has this name, so its value is ignored",
      "Props/Cone:/Cone[Probe]: unknown key \"lable\": no field has this name, so its value is ignored",
      "Paints/Red: unknown key \"colour\": no field has this name, so its value is ignored",
  };
  EXPECT_EQ(traced_faults(), expected) << "once per place: the template is read once for both cones";

  // The entry's own keys work, and every declared field was read.
  auto* manager = engine.scene().find("Manager")->get_component<Probe>();
  EXPECT_FALSE(manager->enabled());
  EXPECT_EQ(manager->label, "mgr");
  EXPECT_EQ(engine.scene().find("Manager")->transform().local_position(), platform::Vec3(0.0f));
  EXPECT_EQ(engine.scene().find("Cone B")->get_component<Probe>()->value, 4);
  EXPECT_EQ(engine.scene().find("Pause")->get_component<platform::Button>()->on_click.at(0).op, "Pause");
  EXPECT_EQ(paint->name, "Red");
}

TEST_F(ContentFolder, EntriesOfTheWrongShapeAreFaultsThatNameTheirKey) {
  write("scenes/Town.json", R"({"name": "Town", "objects": [
      {"name": 7},
      {"name": "Level", "active": "no", "children": {"name": "Inside"}},
      {"name": "Holder", "components": ["Probe", {"type": 3}, {"type": "Probe", "enabled": "off", "label": "kept"}]},
      {"name": "Far", "position": [1, 2, 3, 4]},
      {"name": "Flat", "scale": [1, 2]}]})");
  write("resources/Paints/List.json", "[1, 2]");
  // A scene whose objects are not a list, or that is no object at all, is
  // refused whole rather than loaded empty.
  write("scenes/Braces.json", R"({"objects": {}})");
  write("scenes/Text.json", R"({"objects": "Cone"})");
  write("scenes/List.json", R"([{"name": "Cone"}])");
  platform::Engine engine(config());
  ASSERT_TRUE(engine.trace().open((root / "trace.jsonl").string()));
  ASSERT_TRUE(engine.load_scene_now("Town"));
  EXPECT_THROW(engine.resources().record<platform::Material>("Paints/List"), platform::Fault);

  const std::vector<std::string> expected = {
      "Town:object: \"name\": expected string, found number",
      "Town:/Level: \"children\" is not a list",
      "Town:/Level: \"active\": expected bool, found string",
      "Town:/Holder: a component entry is not a JSON object",
      "Town:/Holder: \"type\": expected string, found number",
      "Town:/Holder[Probe]: \"enabled\": expected bool, found string",
      "Town:/Far: \"position\": expected 3 numbers, found 4",
      "Town:/Flat: \"scale\": expected 3 numbers, found 2",
      "scene load: scene \"Braces\": \"objects\" is not a list",
      "scene load: scene \"Text\": \"objects\" is not a list",
      "scene load: scene \"List\" is not a JSON object",
  };
  for (const char* name : {"Braces", "Text", "List"}) {
    EXPECT_FALSE(engine.load_scene_now(name)) << name;
    EXPECT_EQ(engine.scene().name(), "Town") << name;
  }
  EXPECT_EQ(traced_faults(), expected);
  EXPECT_TRUE(engine.scene().find("Level")->active_self());
  auto* kept = engine.scene().find("Holder")->get_component<Probe>();
  ASSERT_NE(kept, nullptr) << "a bad entry ends that entry only";
  EXPECT_EQ(kept->label, "kept");
  EXPECT_TRUE(kept->enabled());
}
