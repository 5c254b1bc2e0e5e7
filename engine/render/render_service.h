#pragma once
// The rendering service: at the frame's render point it draws every camera
// of the engine, then calls the overlay drawers (the widget layer draws its
// UI there, with the default framebuffer bound and a full-screen viewport),
// takes any requested screenshot, and swaps the window.
//
//   auto window = engine::Window::Create();           // or fail: headless
//   engine.AddService(std::make_unique<engine::RenderService>(std::move(window)));
//   engine.GetService<engine::RenderService>()->AddOverlayDrawer([](int w, int h) { ... });
//
// NullRenderService is the same interface for headless runs: components work
// as ever, nothing is drawn, screenshots fail with a warning.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/service.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/scene_resolution.h"
#include "engine/render/window.h"

namespace engine {

class Engine;


class RenderService : public Service {
public:
  // Takes the window (and its GL context). A null window or shaders that do
  // not build leave a service that draws nothing (logged).
  explicit RenderService(std::unique_ptr<Window> window);
  ~RenderService() override;

  Window* window() const { return window_.get(); }
  // True when frames are really drawn.
  bool drawing() const { return renderer_ != nullptr; }

  using OverlayDrawer = std::function<void(int width, int height)>;
  // Drawers run in the order added; the id removes one again.
  int AddOverlayDrawer(OverlayDrawer drawer);
  void RemoveOverlayDrawer(int id);

  // Writes the frame to a PNG now. From an overlay drawer: the frame being
  // drawn, overlays so far included. Between frames the back buffer no
  // longer holds the last frame (and GLX front buffers cannot be read), so
  // the frame is drawn again as it stands, widgets included, and
  // that is saved; nothing is shown. False (logged) before the first frame
  // or when the file cannot be written.
  virtual bool Screenshot(const std::string& path);
  // Saves the next frame with its overlays, read back just before it is shown.
  void RequestScreenshot(std::string path);
  bool screenshotPending() const { return !pendingScreenshot_.empty(); }
  // The frame's pixels as Screenshot takes them, RGBA, top row first.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

  const RenderStats& stats() const { return stats_; }

  // Waits for the GPU to finish each frame after the swap. Timed runs need
  // it: some drivers (SDL's offscreen one) return from the swap at once and
  // let frames pile up, so a frame time read without it is not the real one.
  void SetWaitForGpu(bool on) { waitForGpu_ = on; }
  // Off: frames are not drawn (a tool that plays a long way to one picture);
  // a requested screenshot is still drawn and taken.
  void SetDrawFrames(bool on) { drawFrames_ = on; }
  // Frames actually drawn so far (a frame skipped by SetDrawFrames(false) or
  // with no window is not counted).
  uint64_t framesDrawn() const { return framesDrawn_; }

  // The resolution the 3D scene is drawn with (see scene_resolution.h);
  // High (the full resolution) unless set.
  void SetGraphicsQuality(GraphicsQuality quality) { resolution_.SetQuality(quality); }
  GraphicsQuality graphicsQuality() const { return resolution_.quality(); }
  // On: every frame takes the quality from the player's setting
  // (kGraphicsQualityKey in the engine's settings store), so a change in the
  // settings holds from the next frame.
  void FollowGraphicsSetting(bool on) { followSetting_ = on; }

  void OnRender() override;
  // Late in the render phase, so other services' render work is done.
  int order() const override { return 100; }

protected:
  RenderService() = default;  // draws nothing
  RenderStats stats_;
  bool drawFrames_ = true;
  uint64_t framesDrawn_ = 0;
  std::string pendingScreenshot_;

private:
  bool ReadBackBuffer(std::vector<uint8_t>& rgba, int& width, int& height);
  // The scene from every camera, then the overlays (widgets).
  void DrawFrame(Engine& engine, int width, int height);

  std::unique_ptr<Window> window_;
  std::unique_ptr<FrameRenderer> renderer_;
  std::vector<std::pair<int, std::shared_ptr<OverlayDrawer>>> overlays_;
  int nextOverlayId_ = 1;
  bool frameDrawn_ = false;
  bool inFrame_ = false;
  bool waitForGpu_ = false;
  bool followSetting_ = false;
  SceneResolution resolution_;
  std::chrono::steady_clock::time_point lastFrameEnd_{};
};

class NullRenderService final : public RenderService {
public:
  NullRenderService() = default;
  bool Screenshot(const std::string& path) override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  void OnRender() override;
};

// Writes RGBA pixels (top row first) as a PNG. False when it cannot.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace engine
