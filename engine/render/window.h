#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context.
//
// Works on a desktop, under Xvfb and with SDL_VIDEODRIVER=offscreen (EGL, no
// X server) for tests and benchmarks. The window does not pump events: the
// input service owns SDL_PollEvent and tells the window about resizes with
// OnResized (the renderer also queries the drawable size every frame, so a
// missed notice costs nothing).

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowConfig {
  std::string title = "Road Rescue";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool vsync = false;
  bool hidden = false;
  int msaaSamples = 0;  // 0: none; llvmpipe pays for every sample
};

class Window {
public:
  // Null (with `error` saying why) when no window or GL 3.3 core context can
  // be made: no video driver, no GL, a too old context.
  static std::unique_ptr<Window> Create(const WindowConfig& config = {}, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdlWindow() const { return window_; }
  // The SDL_GLContext, for the widget layer's GL backend.
  void* glContext() const { return context_; }
  void MakeCurrent();

  // Size in pixels of what GL draws into (can differ from the window's size
  // on high-density screens).
  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  // Re-reads the drawable size; the renderer calls it each frame.
  void RefreshSize();
  // For the input service when it sees SDL_WINDOWEVENT_SIZE_CHANGED.
  void OnResized(int width, int height);

  void SetVsync(bool on);
  bool vsync() const { return vsync_; }
  void Swap();

  // "Mesa / llvmpipe (LLVM 15.0.6, 256 bits) / 4.5 (Core Profile) Mesa 22.3.6"
  const std::string& description() const { return description_; }
  bool doubleBuffered() const { return doubleBuffered_; }

private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  bool vsync_ = false;
  bool doubleBuffered_ = true;
  std::string description_;
};

}  // namespace engine
