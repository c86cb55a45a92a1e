#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (GL
// functions come through libepoxy), vsync, resizing and the fullscreen
// toggle (F11, Alt+Enter). The windowed runner owns one; the renderers draw
// into its back buffer between frames.
#include <memory>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

namespace curbside::app {

struct WindowConfig {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Curbside";
};

class Window {
 public:
  // Initialises SDL's video, opens the window and makes its GL context
  // current. Returns nullptr and sets `error` when there is no display or no
  // GL 3.3 core context.
  static std::unique_ptr<Window> open(const WindowConfig& config, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  Uint32 id() const { return SDL_GetWindowID(window_); }
  // The back buffer in pixels (what the renderer draws and touches report).
  glm::ivec2 drawable_size() const;
  // SDL window coordinates, which mouse events use (smaller on high-DPI screens).
  glm::ivec2 window_size() const;

  bool fullscreen() const;
  void set_fullscreen(bool on);
  void toggle_fullscreen() { set_fullscreen(!fullscreen()); }
  void set_vsync(bool on);

  void swap() { SDL_GL_SwapWindow(window_); }
  // The GL version string, for the log.
  std::string gl_description() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace curbside::app
