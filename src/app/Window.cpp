#include "app/Window.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace curbside::app {

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string& error) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a display: ") + SDL_GetError();
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // A browser offers WebGL 2, which is OpenGL ES 3.0; the shaders serve both.
  constexpr int major = 3, minor = 0, profile = SDL_GL_CONTEXT_PROFILE_ES;
  const char* const needed = "OpenGL ES 3.0 (WebGL 2)";
#else
  constexpr int major = 3, minor = 3, profile = SDL_GL_CONTEXT_PROFILE_CORE;
  const char* const needed = "OpenGL 3.3 core";
#endif
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  std::unique_ptr<Window> w(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                config.height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, 320, 180);
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot make an ") + needed + " context: " + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  if (epoxy_gl_version() < major * 10 + minor) {
    error = std::string(needed) + " is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
  w->set_vsync(config.vsync);
  platform::log_info("window: " + w->gl_description());
  return w;
}

Window::~Window() {
  // The context goes before the window it was made for.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

glm::ivec2 Window::drawable_size() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // At least 1 by 1, so a caller can divide by the size.
  return {std::max(w, 1), std::max(h, 1)};
}

glm::ivec2 Window::window_size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {std::max(w, 1), std::max(h, 1)};
}

// SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the desktop mode that set_fullscreen uses is
// recognised too.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::set_fullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    platform::log_warn(std::string("fullscreen switch failed: ") + SDL_GetError());
}

void Window::set_vsync(bool on) {
#ifdef __EMSCRIPTEN__
  (void)on;  // the browser paces the frames (requestAnimationFrame)
#else
  // Adaptive vsync where the driver has it, else plain vsync.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
#endif
}

std::string Window::gl_description() const {
  auto str = [](GLenum e) {
    // glGetString returns null on an error, for example without a current context.
    const auto* s = reinterpret_cast<const char*>(glGetString(e));
    return std::string(s ? s : "?");
  };
  return str(GL_VERSION) + ", " + str(GL_RENDERER);
}

}  // namespace curbside::app
