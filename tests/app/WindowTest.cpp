// The window, run as a player would see it: the real executable draws small
// known scenes under Xvfb and the screenshot is checked where the answer is
// certain. Skipped where there is no xvfb-run or no display can be had.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/Png_Files.h"
#include "support/Run_Command.h"
#include "support/Trace_Lines.h"


namespace fs = std::filesystem;

namespace {

using test::Picture;
using test::read_png;

bool near(std::array<int, 3> got, std::array<int, 3> want, int tolerance = 4) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[i] - want[i]) > tolerance) return false;
  return true;
}

std::string show(std::array<int, 3> c) {
  return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

using Result = test::Command_Result;

Result run(const std::string& cmd) {
  // The windowed game loads the system's GL, X11 and D-Bus libraries, which
  // keep allocations until exit; leak checks of our own code run headless.
  return test::run_command("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " + cmd + " 2>&1");
}

// Two unlit boxes, a fog wall and a wall past the far clip; a box out of
// sight in the next cell of the still town, which goes away after a second
// (after the town has been merged); a mirror
// camera drawing into a target that the UI shows flipped, as a mirror would,
// with a yellow marker on the camera's left; a corner image; a label; a
// picture of one-pixel stripes shown an eighth of its size, which only its
// smaller mipmap levels draw as an even grey.
const char* known_scene = R"({ "name": "Known",
  "render": { "fog": {"mode": "linear", "color": [0.2, 0.6, 0.4, 1], "start": 40, "end": 80} },
  "objects": [
    { "name": "Camera", "tag": "MainCamera", "position": [0, 1, 0],
      "components": [ {"type": "Camera", "clear": "color", "background": [0.1, 0.1, 0.1, 1], "far_clip": 100} ] },
    { "name": "Mirror Camera", "position": [0, 1, 0], "rotation": [0, 180, 0],
      "components": [ {"type": "Camera", "clear": "color", "background": [0, 0, 0, 1], "target_texture": "Mirrors/Test"} ] },
    { "name": "Red Box", "position": [0, 1, 5], "components": [ {"type": "MeshDrawer",
        "materials": [{"name": "Red", "color": [1, 0, 0, 1], "shader": "unlit"}], "parts": [{"shape": "box"}]} ] },
    { "name": "Blue Box", "position": [0, 1, -3], "components": [ {"type": "MeshDrawer",
        "materials": [{"name": "Blue", "color": [0, 0, 1, 1], "shader": "unlit"}], "parts": [{"shape": "box", "size": [4, 4, 1]}]} ] },
    { "name": "Yellow Marker", "position": [1.2, 1, -2.3], "components": [ {"type": "MeshDrawer",
        "materials": [{"name": "Yellow", "color": [1, 1, 0, 1], "shader": "unlit"}], "parts": [{"shape": "box", "size": [0.6, 0.6, 0.2]}]} ] },
    { "name": "Fog Wall", "position": [25, 1, 95], "components": [ {"type": "MeshDrawer",
        "materials": [{"name": "White", "color": [1, 1, 1, 1], "shader": "unlit"}], "parts": [{"shape": "box", "size": [50, 200, 1]}]} ] },
    { "name": "Leaves", "position": [60, 1, 5], "components": [ {"type": "Animator", "controller": "Anims/Hide"} ], "children": [
      { "name": "Box", "components": [ {"type": "MeshDrawer",
          "materials": [{"name": "Grey", "color": [0.5, 0.5, 0.5, 1], "shader": "unlit"}], "parts": [{"shape": "box"}]} ] } ] },
    { "name": "Past The Far Clip", "position": [-25, 1, 150], "components": [ {"type": "MeshDrawer",
        "materials": [{"name": "Magenta", "color": [1, 0, 1, 1], "shader": "unlit"}], "parts": [{"shape": "box", "size": [50, 200, 1]}]} ] },
    { "name": "Canvas", "components": [ {"type": "Canvas"} ], "children": [
      { "name": "Corner", "components": [
          {"type": "UiRect", "anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1], "size_delta": [200, 200]},
          {"type": "Image", "color": [0, 1, 0, 1]} ] },
      { "name": "Mirror", "components": [
          {"type": "UiRect", "anchor_min": [1, 1], "anchor_max": [1, 1], "pivot": [1, 1], "size_delta": [300, 150]},
          {"type": "Image", "sprite": "Mirrors/Test", "flip_horizontal": true} ] },
      { "name": "Label Back", "components": [
          {"type": "UiRect", "anchor_min": [0, 0], "anchor_max": [0, 0], "pivot": [0, 0], "size_delta": [400, 200]},
          {"type": "Image", "color": [0, 0, 0, 1]} ], "children": [
        { "name": "Label", "components": [
            {"type": "UiRect", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
            {"type": "Text", "text": "NA", "font_size": 150, "color": [1, 1, 1, 1]} ] } ] },
      { "name": "Stripes", "components": [
          {"type": "UiRect", "anchor_min": [1, 0], "anchor_max": [1, 0], "pivot": [1, 0], "size_delta": [96, 96]},
          {"type": "Image", "sprite": "Stripes"} ] }
    ] } ] })";

// Two buttons that turn red (tapped by name) and blue (pressed by a finger
// at canvas coordinates) when clicked.
const char* buttons_scene = R"({ "name": "Buttons",
  "objects": [
    { "name": "Camera", "components": [ {"type": "Camera", "clear": "color", "background": [0, 0, 0, 1]} ] },
    { "name": "Canvas", "components": [ {"type": "Canvas"} ], "children": [
      { "name": "Tapped", "components": [
          {"type": "UiRect", "anchor_min": [0, 0.5], "anchor_max": [0, 0.5], "pivot": [0, 0.5], "size_delta": [600, 600], "anchored_position": [100, 0]},
          {"type": "Image", "color": [1, 1, 1, 1]},
          {"type": "Button", "on_click": [{"target": ".", "component": "Image", "op": "set_color", "text": "#ff0000"}]} ] },
      { "name": "Touched", "components": [
          {"type": "UiRect", "anchor_min": [1, 0.5], "anchor_max": [1, 0.5], "pivot": [1, 0.5], "size_delta": [600, 600], "anchored_position": [-100, 0]},
          {"type": "Image", "color": [1, 1, 1, 1]},
          {"type": "Button", "on_click": [{"target": ".", "component": "Image", "op": "set_color", "text": "#0000ff"}]} ] }
    ] } ] })";

// A looping tone heard by a listener, and the same with the listener off.
const char* sound_scene = R"({ "name": "NAME", "objects": [
    { "name": "Camera", "components": [ {"type": "Camera"}, {"type": "AudioListener", "enabled": LISTENING} ] },
    { "name": "Engine", "components": [
        {"type": "SoundSource", "clip": "Sounds/Tone", "loop": true, "play_on_awake": true, "pitch": 1.5} ] } ] })";

void write_tone(const fs::path& file) {
  // 0.5 s of 440 Hz, 16-bit mono PCM at 22050 Hz.
  const int rate = 22050, frames = rate / 2;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  u32(36 + frames * 2);
  out << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out << "data";
  u32(frames * 2);
  for (int i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000.0 * std::sin(2.0 * M_PI * 440.0 * i / rate))));
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    exe = fs::path(CURBSIDE_BINARY_DIR) / "curbside";
    if (!fs::exists(exe)) GTEST_SKIP() << "executable not built";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    dir = fs::temp_directory_path() / ("curbside-window-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "content/scenes");
    fs::create_directories(dir / "content/resources/Mirrors");
    std::ofstream(dir / "content/scenes/scene_list.json") << R"({"scenes": ["Known", "Buttons", "Heard", "Unheard"]})";
    std::ofstream(dir / "content/scenes/Heard.json") << replaced(replaced(sound_scene, "NAME", "Heard"), "LISTENING", "true");
    std::ofstream(dir / "content/scenes/Unheard.json") << replaced(replaced(sound_scene, "NAME", "Unheard"), "LISTENING", "false");
    fs::create_directories(dir / "content/resources/Sounds");
    write_tone(dir / "content/resources/Sounds/Tone.wav");
    std::ofstream(dir / "content/scenes/Known.json") << known_scene;
    std::ofstream(dir / "content/scenes/Buttons.json") << buttons_scene;
    std::ofstream(dir / "content/resources/Mirrors/Test.json") << R"({"class": "RenderTexture", "width": 128, "height": 64})";
    fs::create_directories(dir / "content/resources/Anims");
    std::ofstream(dir / "content/resources/Anims/Hide.json") << R"({"class": "AnimationController", "states": [{"name": "Hide",
        "clip": {"length": 2, "loop": false, "curves": [{"path": "Box", "property": "active", "keys": [[0, 1], [1, 0]]}]}}]})";
    // 256 x 256, columns black and white in turn.
    std::vector<unsigned char> stripes(256 * 256 * 4, 255);
    for (std::size_t i = 0; i < stripes.size(); i += 4)
      if ((i / 4) % 2 == 0) stripes[i] = stripes[i + 1] = stripes[i + 2] = 0;
    test::write_png(dir / "content/resources/Stripes.png", {256, 256, stripes});
  }
  void TearDown() override {
    if (!dir.empty() && !std::getenv("KEEP")) fs::remove_all(dir);
  }

  // A 640x360 window; returns the screenshot of `frame`, or skips the test
  // when no display can be opened.
  std::optional<Picture> screenshot(const std::string& scene, int frame, const std::string& extra = "") {
    const fs::path png = dir / (scene + ".png");
    const Result r = run(audio + " xvfb-run -a -s '-screen 0 1280x720x24' " + exe.string() +
                         " --content " + (dir / "content").string() + " --save-dir " + (dir / "save").string() +
                         " --scene " + scene + " --window 640x360 --screenshot " + png.string() + " --at-frame " +
                         std::to_string(frame) + " " + extra);
    if (r.out.find("cannot open a display") != std::string::npos || r.out.find("xvfb-run: error") != std::string::npos) {
      skipped = true;
      return std::nullopt;
    }
    EXPECT_EQ(r.code, 0) << r.out;
    auto p = read_png(png);
    EXPECT_TRUE(p) << "no screenshot written\n" << r.out;
    if (p) {
      EXPECT_EQ(p->w, 640);
      EXPECT_EQ(p->h, 360);
    }
    return p;
  }

  fs::path exe, dir;
  bool skipped = false;
  std::string audio = "SDL_AUDIODRIVER=dummy";
};

}  // namespace

TEST_F(Window, DrawsTheKnownSceneWherePixelsAreCertain) {
  // The boxes of the first frame are drawn from the merged town's buffers
  // (frame 40: their own buffers are gone). Frame 90: a box in another cell
  // has gone, and the town uploaded again holds the cells that stayed.
  for (const int frame : {3, 40, 90}) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    auto p = screenshot("Known", frame);
    if (skipped) GTEST_SKIP() << "no display";
    ASSERT_TRUE(p);
    struct Case {
      const char* what;
      int x, y;
      std::array<int, 3> want;
    };
    // The canvas scales 1080 reference units to 360 pixels: 3 units a pixel.
    const Case cases[] = {
        {"red box in the middle", 320, 180, {255, 0, 0}},
        {"fog colour on the wall near the far plane", 400, 60, {51, 153, 102}},
        {"background past the far clip", 80, 200, {26, 26, 26}},
        {"UI image in the top-left corner", 10, 10, {0, 255, 0}},
        {"mirror target shows the box behind", 640 - 50, 25, {0, 0, 255}},
        {"flipped mirror: the marker on the camera's left is on the right", 640 - 100 + 72, 25, {255, 255, 0}},
        {"flipped mirror: nothing where the camera's own picture has the marker", 640 - 100 + 28, 25, {0, 0, 255}},
        {"stripes far smaller than their picture blend to grey", 640 - 16, 360 - 16, {128, 128, 128}},
    };
    for (const auto& c : cases) EXPECT_TRUE(near(p->at(c.x, c.y), c.want)) << c.what << ": " << show(p->at(c.x, c.y));

    // The label "NA" puts white letters on its black box (bottom-left, 133x67 px).
    int white = 0, black = 0;
    for (int y = 360 - 66; y < 360; ++y)
      for (int x = 0; x < 133; ++x) {
        const auto c = p->at(x, y);
        if (near(c, {255, 255, 255}, 30)) ++white;
        if (near(c, {0, 0, 0}, 30)) ++black;
      }
    EXPECT_GT(white, 300) << "the label's letters are missing";
    EXPECT_GT(black, 2000) << "the label's box is missing";
  }
}

TEST_F(Window, ScriptedTouchesReachTheUiThroughTheDevicePath) {
  // One button tapped by name, the other pressed by a finger at canvas
  // coordinates; both go through SDL's finger events into the game.
  std::ofstream(dir / "touch.script") << "0.1 tap Tapped\n"
                                         "0.2 touch_down 7 1520 540\n"
                                         "0.3 touch_up 7\n";
  auto p = screenshot("Buttons", 40, "--script " + (dir / "touch.script").string());
  if (skipped) GTEST_SKIP() << "no display";
  ASSERT_TRUE(p);
  // The canvas is 1920x1080 units at 640x360 (it matches the height): the
  // buttons' centres are 400 units from the sides.
  EXPECT_TRUE(near(p->at(133, 180), {255, 0, 0})) << "tapped button: " << show(p->at(133, 180));
  EXPECT_TRUE(near(p->at(640 - 133, 180), {0, 0, 255})) << "touched button: " << show(p->at(640 - 133, 180));
}

TEST_F(Window, SoundsPlayThroughTheMixerAndTheListenerSilencesThem) {
  // SDL's disk driver writes what the mixer outputs to a file.
  auto samples = [&](const std::string& scene) {
    const fs::path raw = dir / (scene + ".raw");
    audio = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw.string();
    screenshot(scene, 60);
    std::ifstream in(raw, std::ios::binary);
    std::vector<std::int16_t> out;
    for (std::int16_t v; in.read(reinterpret_cast<char*>(&v), 2);) out.push_back(v);
    return out;
  };
  const auto heard = samples("Heard");
  if (skipped) GTEST_SKIP() << "no display";
  const auto unheard = samples("Unheard");
  ASSERT_FALSE(heard.empty()) << "no sound device output";
  ASSERT_FALSE(unheard.empty()) << "no sound device output";
  auto loudest = [](const std::vector<std::int16_t>& v) {
    int m = 0;
    for (auto s : v) m = std::max(m, std::abs(static_cast<int>(s)));
    return m;
  };
  EXPECT_GT(loudest(heard), 4000);
  EXPECT_EQ(loudest(unheard), 0);
}

TEST_F(Window, NoSoundDeviceIsNotAnError) {
  audio = "SDL_AUDIODRIVER=none-such";
  auto p = screenshot("Heard", 5);
  if (skipped) GTEST_SKIP() << "no display";
  EXPECT_TRUE(p);
  // Without a sound card ALSA would print a screen of its own lines first.
  for (const char* driver : {"none-such", "alsa"}) {
    SCOPED_TRACE(driver);
    const Result r = run(std::string("SDL_AUDIODRIVER=") + driver + " timeout 60 xvfb-run -a -s '-screen 0 1280x720x24' " +
                         exe.string() + " --content " + (dir / "content").string() + " --save-dir " +
                         (dir / "save").string() + " --scene Heard --window 320x180 --frames 5");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("ALSA lib"), std::string::npos) << r.out;
    const std::string line = "no sound device: playing without sound";
    std::size_t times = 0;
    for (std::size_t at = r.out.find(line); at != std::string::npos; at = r.out.find(line, at + 1)) ++times;
    // A machine with a sound card opens it and says nothing.
    EXPECT_LE(times, 1u) << r.out;
    if (std::string(driver) == "none-such") {
      EXPECT_EQ(times, 1u) << r.out;
    }
  }
}

// A font file that breaks after the system listed it (cut short by a full
// disk, a failed update) is skipped with one line and the next one draws;
// with none left the game runs without text and says so once.
TEST_F(Window, ABrokenFontIsSkippedAndWithNoneTheGameRunsWithoutText) {
  const fs::path system_fonts = "/usr/share/fonts/truetype/dejavu";
  if (!fs::exists(system_fonts / "DejaVuSans.ttf") || !fs::exists(system_fonts / "DejaVuSans-Bold.ttf"))
    GTEST_SKIP() << "fonts-dejavu-core is not installed";
  if (std::system("command -v fc-list >/dev/null 2>&1") != 0) GTEST_SKIP() << "fc-list is not installed";
  const fs::path fonts = dir / "fonts";
  fs::create_directories(fonts);
  for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) fs::copy_file(system_fonts / face, fonts / face);
  std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << fonts.string() << "</dir><cachedir>"
                                     << (dir / "font-cache").string() << "</cachedir></fontconfig>\n";
  const std::string env = "FONTCONFIG_FILE=" + (dir / "fonts.conf").string() + " ";
  // The system lists the fonts while they are whole.
  ASSERT_EQ(std::system((env + "fc-list >/dev/null 2>&1").c_str()), 0);

  auto shot = [&](const std::string& name, std::string& out) {
    const fs::path png = dir / (name + ".png");
    const Result r = run(env + audio + " timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' " + exe.string() +
                         " --content " + (dir / "content").string() + " --save-dir " + (dir / "save").string() +
                         " --scene Known --window 640x360 --screenshot " + png.string() + " --at-frame 3");
    out = r.out;
    EXPECT_EQ(r.code, 0) << r.out;
    return read_png(png);
  };
  auto count = [](const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  };
  std::string out;
  fs::resize_file(fonts / "DejaVuSans.ttf", 50000);
  const auto one_broken = shot("one-broken", out);
  if (out.find("cannot open a display") != std::string::npos || out.find("xvfb-run: error") != std::string::npos)
    GTEST_SKIP() << "no display";
  EXPECT_EQ(count(out, "cannot be used"), 1u) << out;
  EXPECT_NE(out.find("DejaVuSans.ttf cannot be used"), std::string::npos) << out;
  EXPECT_EQ(count(out, "texts are not drawn"), 0u) << out;

  fs::resize_file(fonts / "DejaVuSans-Bold.ttf", 50000);
  const auto none_left = shot("none-left", out);
  EXPECT_EQ(count(out, "cannot be used"), 2u) << out;
  EXPECT_EQ(count(out, "texts are not drawn"), 1u) << out;
  ASSERT_TRUE(one_broken && none_left);
  EXPECT_NE(one_broken->rgba, none_left->rgba) << "the label is drawn in the face that was left";
}

TEST_F(Window, FramesAndUntilSceneEndAWindowedRun) {
  // A windowed run with either option must end by itself (timeout's 124
  // would mean it kept running).
  for (const char* stop : {"--frames 5", "--until-scene Known"}) {
    SCOPED_TRACE(stop);
    const Result r = run("SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s '-screen 0 1280x720x24' " + exe.string() +
                         " --content " + (dir / "content").string() + " --save-dir " + (dir / "save").string() +
                         " --scene Known --window 320x180 " + stop);
    if (r.out.find("cannot open a display") != std::string::npos || r.out.find("xvfb-run: error") != std::string::npos)
      GTEST_SKIP() << "no display";
    EXPECT_EQ(r.code, 0) << r.out;
  }
}

TEST_F(Window, TheSaveAndTheFirstSceneLoadBesideTheWindowAndReportAsBefore) {
  // They load on a thread of their own while the window opens: what they
  // print and how they end must still reach the run.
  struct Case {
    const char* args;
    int code;
    const char* printed;
  };
  std::ofstream(dir / "content" / "scenes" / "Broken.json") << "{\"objects\": [";
  for (const Case& c : {Case{"--scene Broken", 2, "cannot load scene \"Broken\""},
                        Case{"--scene Known --store-set Speed=int:7 --print-store", 0, "Speed\tint\t7"}}) {
    SCOPED_TRACE(c.args);
    const Result r = run("SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s '-screen 0 1280x720x24' " + exe.string() +
                         " --content " + (dir / "content").string() + " --save-dir " + (dir / "save").string() +
                         " --window 320x180 --frames 3 " + c.args);
    if (r.out.find("cannot open a display") != std::string::npos || r.out.find("xvfb-run: error") != std::string::npos)
      GTEST_SKIP() << "no display";
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find(c.printed), std::string::npos) << r.out;
  }
}

TEST_F(Window, KeysDriveTheCarThroughTheOnScreenControls) {
  // The real driving scene, past the tutorial, in the mobile controller
  // type: W holds the on-screen gas through SDL's key events.
  std::ofstream(dir / "keys.script") << "0.5 key W 60\n";
  const fs::path trace = dir / "keys.trace";
  const fs::path png = dir / "keys.png";
  const Result r = run(audio + " xvfb-run -a -s '-screen 0 1280x720x24' " + exe.string() + " --content " +
                       (fs::path(CURBSIDE_SOURCE_DIR) / "content").string() + " --save-dir " +
                       (dir / "save").string() + " --store-set is_Tutorial_played_new=int:1 --controller mobile" +
                       " --scene Map --window 640x360 --script " + (dir / "keys.script").string() + " --trace " +
                       trace.string() + " --screenshot " + png.string() + " --at-frame 300");
  if (r.out.find("cannot open a display") != std::string::npos || r.out.find("xvfb-run: error") != std::string::npos)
    GTEST_SKIP() << "no display";
  ASSERT_EQ(r.code, 0) << r.out;
  // The car's position from the first and the last `car` line.
  std::vector<std::array<double, 3>> positions;
  for (const auto& car : test::trace_events(trace, "car")) {
    const auto pos = car.value("pos", nlohmann::json());
    if (pos.is_array() && pos.size() == 3 && pos[0].is_number() && pos[1].is_number() && pos[2].is_number())
      positions.push_back({pos[0].get<double>(), pos[1].get<double>(), pos[2].get<double>()});
  }
  ASSERT_GE(positions.size(), 2u) << "no car lines in the trace\n" << r.out;
  const double dx = positions.back()[0] - positions.front()[0], dz = positions.back()[2] - positions.front()[2];
  EXPECT_GT(std::sqrt(dx * dx + dz * dz), 2.0) << "the car did not drive off with W";
}

TEST_F(Window, ANightDriveIsDarkerThanTheDayWhileTheHeadlightsKeepTheRoadAheadVisible) {
  // The real driving scene, the same level start by day and at night.
  auto shot = [&](int lighting) -> std::optional<Picture> {
    const fs::path png = dir / ("lighting-" + std::to_string(lighting) + ".png");
    const Result r = run(audio + " xvfb-run -a -s '-screen 0 1280x720x24' " + exe.string() + " --content " +
                         (fs::path(CURBSIDE_SOURCE_DIR) / "content").string() + " --save-dir " +
                         (dir / ("save-" + std::to_string(lighting))).string() +
                         " --store-set is_Tutorial_played_new=int:1 --store-set Selected_Level_Difficulty=int:1" +
                         " --level-index 0 --seed 1 --scene Map --window 640x360 --lighting " + std::to_string(lighting) +
                         " --screenshot " + png.string() + " --at-frame 60");
    if (r.out.find("cannot open a display") != std::string::npos || r.out.find("xvfb-run: error") != std::string::npos) {
      skipped = true;
      return std::nullopt;
    }
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("fault in "), std::string::npos) << r.out;
    return read_png(png);
  };
  const auto day = shot(0);
  if (skipped) GTEST_SKIP() << "no display";
  const auto night = shot(2);
  ASSERT_TRUE(day && night);
  // Mean luminance of a block of pixels, 0..255.
  auto luminance = [](const Picture& p, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const auto c = p.at(x, y);
        sum += 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
      }
    return sum / ((x1 - x0) * (y1 - y0));
  };
  // The chase camera looks over the car: the town between the HUD's
  // controls, the road just beside the car's nose (in the headlight beam)
  // and the road near the bottom edge, which no lamp reaches.
  const double day_view = luminance(*day, 150, 60, 490, 300), night_view = luminance(*night, 150, 60, 490, 300);
  EXPECT_LT(night_view, 0.5 * day_view) << "night " << night_view << ", day " << day_view;
  const double beside_nose = std::min(luminance(*night, 240, 152, 268, 174), luminance(*night, 372, 152, 398, 174));
  const double unlit_road = luminance(*night, 200, 300, 260, 340);
  EXPECT_GT(beside_nose, 40.0) << "the road in front of the car is too dark to drive by";
  EXPECT_GT(beside_nose, 1.8 * unlit_road) << "the headlights do not show: " << beside_nose << " against " << unlit_road;
}
