// The SDL window and its GL context; see window.h.

#include "engine/render/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "engine/base/log.h"
#include "engine/render/gl.h"

namespace engine {
namespace {

// Without a runtime folder SDL prints an error while probing Wayland before
// it falls back to X or offscreen; a private temporary one keeps it quiet.
void EnsureRuntimeDir() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (dir != nullptr && dir[0] != '\0') return;
  // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a string
  // literal.
  char templ[] = "/tmp/game-runtime-XXXXXX";
  if (char* made = mkdtemp(templ)) {
    chmod(made, 0700);
    setenv("XDG_RUNTIME_DIR", made, 0);
  }
}

// Keeps the GL driver mapped until the process ends. SDL unloads it with
// every window; reloading costs time for each new window, and leak checkers
// can only name (and suppress) the driver's own allocations while it is
// still mapped.
void PinGlDriver() {
  // Visits every object now mapped into the process, so it finds the driver only after a context
  // has caused it to load.
  dl_iterate_phdr(
      [](struct dl_phdr_info* info, size_t, void*) {
        const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (name.find("_dri.so") != std::string::npos || name.find("libgallium") != std::string::npos ||
            name.find("libEGL_mesa") != std::string::npos || name.find("libGLX_mesa") != std::string::npos) {
          // RTLD_NOLOAD loads nothing new and only reopens what is already mapped; RTLD_NODELETE
          // then makes that mapping permanent, so the returned handle need not be kept.
          dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        // Zero tells dl_iterate_phdr to go on, since the driver may consist of several libraries.
        return 0;
      },
      nullptr);
}

bool Fail(std::string* error, std::string message) {
  if (error != nullptr) *error = message;
  return false;
}

}  // namespace

// Builds up in the order video subsystem, window, context, and each failure undoes the finished
// steps in reverse. SDL counts subsystem starts, so each successful start needs exactly one quit,
// here or in the destructor.
std::unique_ptr<Window> Window::Create(const WindowConfig& config, std::string* error) {
  EnsureRuntimeDir();
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Fail(error, std::string("SDL video could not start: ") + SDL_GetError());
    return nullptr;
  }
  // Attributes are global to SDL and outlive a window. Without the reset, multisampling asked for
  // by an earlier window would carry over, as nothing below turns it off when msaaSamples is 0.
  // They must be set before the window is created, because they influence its pixel format.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  if (config.msaaSamples > 0) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, config.msaaSamples);
  }

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* sdlWindow = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           config.width, config.height, flags);
  if (sdlWindow == nullptr) {
    // The SDL error text is read before the cleanup calls, which could replace it.
    Fail(error, std::string("the window could not be made: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
  if (context == nullptr) {
    Fail(error, std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_DestroyWindow(sdlWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Packs the version into one number: 3.2 gives 32 and is refused, 4.5 gives 45 and passes. If
  // the queries are unknown to an old context, both stay 0 and it is refused too.
  if (major * 10 + minor < 33) {
    Fail(error, "the OpenGL context is " + std::to_string(major) + "." + std::to_string(minor) + ", 3.3 is needed");
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(sdlWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }

  // The constructor is private, so make_unique cannot be used. Once both handles are stored, the
  // destructor takes over the cleanup.
  std::unique_ptr<Window> w(new Window());
  w->window_ = sdlWindow;
  w->context_ = context;
  int doubleBuffer = 1;
  // The earlier attribute was only a request; this asks what the context really got.
  SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
  w->doubleBuffered_ = doubleBuffer != 0;
  auto text = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s != nullptr ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  w->description_ = text(GL_VENDOR) + " / " + text(GL_RENDERER) + " / " + text(GL_VERSION);
  // Reported only for a context that passed the version check, so each call is matched by the
  // ContextDestroyed in the destructor.
  gl::ContextCreated();
  PinGlDriver();
  // The swap interval applies to the current context, which SDL_GL_CreateContext has just made
  // this one.
  w->SetVsync(config.vsync);
  w->RefreshSize();
  Log::Info("Window " + std::to_string(w->drawableWidth_) + "x" + std::to_string(w->drawableHeight_) + " on " +
            SDL_GetCurrentVideoDriver() + ": " + w->description_);
  return w;
}

// The GL layer is told first, while the context still exists; then the context goes before the
// window it draws into, and the video subsystem last.
Window::~Window() {
  gl::ContextDestroyed();
  if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

// A 1280x720 window on a screen with doubled density can yield 2560x1440. If the drawable size is
// not positive, the window size stands in, and each side is at least 1, so an aspect ratio never
// divides by zero.
void Window::RefreshSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  drawableWidth_ = w > 0 ? w : 1;
  drawableHeight_ = h > 0 ? h : 1;
}

void Window::OnResized(int, int) {
  // The event's size is in window units; the drawable may be larger.
  RefreshSize();
}

void Window::SetVsync(bool on) {
  // Records what was achieved, not what was asked: if the driver refuses interval 1, vsync() stays
  // false.
  vsync_ = on && SDL_GL_SetSwapInterval(1) == 0;
  if (!on) SDL_GL_SetSwapInterval(0);
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
