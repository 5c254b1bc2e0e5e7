// The render service and the null one; see render_service.h.

#include "engine/render/render_service.h"

#include "engine/core/screen_area.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/render/gl.h"
#include "engine/render/screen.h"
#include "engine/render/window.h"
#include "engine/settings/settings_store.h"

namespace engine {

// The size test is done in size_t so that a large picture does not overflow int. It keeps the
// encoder from reading past the end of rgba: 2x2 pixels need at least 16 bytes, and a longer
// buffer passes with its tail ignored.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

// The renderer is built in a local and moved into renderer_ only once Init has succeeded, so a
// non-null renderer_ means one that can draw; drawing(), ReadPixels and OnRender rely on that.
// Init comes after MakeCurrent because GL calls act on the current context.
RenderService::RenderService(std::unique_ptr<Window> window) : window_(std::move(window)) {
  if (!window_) {
    Log::Warning("Render service without a window: nothing will be drawn");
    return;
  }
  window_->MakeCurrent();
  auto renderer = std::make_unique<FrameRenderer>();
  std::string error;
  if (!renderer->Init(&error)) {
    Log::Error("The renderer could not start: " + error);
    return;
  }
  renderer_ = std::move(renderer);
}

RenderService::~RenderService() {
  // GL objects go before the context that holds them.
  renderer_.reset();
  window_.reset();
}

int RenderService::AddOverlayDrawer(OverlayDrawer drawer) {
  const int id = nextOverlayId_++;
  overlays_.emplace_back(id, std::make_shared<OverlayDrawer>(std::move(drawer)));
  return id;
}

void RenderService::RemoveOverlayDrawer(int id) {
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](const auto& o) { return o.first == id; }),
                  overlays_.end());
}

// There is one slot: a second request before the next frame replaces the first, and an empty path
// counts as no request.
void RenderService::RequestScreenshot(std::string path) { pendingScreenshot_ = std::move(path); }

bool RenderService::ReadBackBuffer(std::vector<uint8_t>& rgba, int& width, int& height) {
  width = window_->drawableWidth();
  height = window_->drawableHeight();
  rgba.resize(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // The copy below needs rows without padding. At width 3 a row is 12 bytes, which an alignment of
  // 8 would stretch to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> bottomUp(rgba.size());
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // GL returns the bottom row first, so rows are mirrored: with height 3, output row 0 comes
    // from row 2.
    std::memcpy(&rgba[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    // The window has no use for alpha; a PNG with holes in it would mislead.
    for (size_t x = 3; x < row; x += 4) rgba[static_cast<size_t>(y) * row + x] = 255;
  }
  gl::CheckErrors("reading the frame back");
  return true;
}

void RenderService::DrawFrame(Engine& engine, int width, int height) {
  // A portrait window letterboxes the landscape game: black bars, and the
  // cameras in the band between them (the widgets place themselves there).
  const ScreenArea area = LandscapeArea(width, height);
  Screen::SetSize(area.width, area.height);
  Screen::SetOrigin(area.x, height - area.y - area.height);
  if (!area.whole(width, height)) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  renderer_->Render(engine, area.width, area.height, stats_);
  for (size_t i = 0; i < overlays_.size(); ++i) {
    // Held while it runs: a drawer may remove itself.
    const std::shared_ptr<OverlayDrawer> drawer = overlays_[i].second;
    (*drawer)(width, height);
  }
}

bool RenderService::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!renderer_ || !frameDrawn_) return false;
  // Inside OnRender the back buffer already holds the frame being drawn, and drawing again would
  // run the overlay drawers from within a drawer.
  if (!inFrame_) {
    window_->MakeCurrent();
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) return false;
    // Between frames the back buffer holds nothing defined: draw the frame
    // again, widgets included, so a read-back shows what the player saw.
    const RenderStats keep = stats_;
    DrawFrame(*engine, window_->drawableWidth(), window_->drawableHeight());
    // The repeated drawing was given the same counters, so those of the real frame are put back.
    stats_ = keep;
  }
  return ReadBackBuffer(rgba, width, height);
}

bool RenderService::Screenshot(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) {
    Log::Warning("Screenshot '" + path + "' not taken: no frame has been drawn");
    return false;
  }
  if (!WritePng(path, rgba, w, h)) {
    Log::Error("Screenshot '" + path + "' could not be written");
    return false;
  }
  return true;
}

void RenderService::OnRender() {
  if (!renderer_) {
    ++stats_.frames;
    if (!pendingScreenshot_.empty()) {
      Log::Warning("Screenshot '" + pendingScreenshot_ + "' not taken: nothing is drawn");
      pendingScreenshot_.clear();
    }
    return;
  }
  if (!drawFrames_ && pendingScreenshot_.empty()) {
    ++stats_.frames;
    return;
  }
  window_->MakeCurrent();
  window_->RefreshSize();
  const int w = window_->drawableWidth(), h = window_->drawableHeight();
  Engine& engine = Engine::Current();
  if (followSetting_) {
    resolution_.SetQuality(SceneResolution::FromSetting(engine.settings().GetInt(kGraphicsQualityKey, 0)));
  }
  renderer_->SetSceneScale(resolution_.scale());
  inFrame_ = true;
  DrawFrame(engine, w, h);
  frameDrawn_ = true;
  ++framesDrawn_;
  if (!pendingScreenshot_.empty()) {
    const std::string path = std::move(pendingScreenshot_);
    pendingScreenshot_.clear();
    Screenshot(path);
  }
  inFrame_ = false;
  window_->Swap();
  if (waitForGpu_) glFinish();
  // The whole frame, from the end of the last one: the game's update counts
  // as much as the drawing towards the frame rate the player gets.
  // A frame with nothing 3D (a splash, a menu of widgets) says nothing of
  // what the scene's resolution costs, and its renderer's warm-up steps
  // are slow on purpose: it is not counted.
  const auto now = std::chrono::steady_clock::now();
  if (lastFrameEnd_ != std::chrono::steady_clock::time_point{} && stats_.renderersDrawn > 0) {
    resolution_.NoteFrame(std::chrono::duration<float, std::milli>(now - lastFrameEnd_).count());
  }
  lastFrameEnd_ = now;
}

bool NullRenderService::Screenshot(const std::string& path) {
  Log::Warning("Screenshot '" + path + "' not taken: rendering is off (headless)");
  return false;
}

bool NullRenderService::ReadPixels(std::vector<uint8_t>&, int&, int&) { return false; }

void NullRenderService::OnRender() {
  ++stats_.frames;
  if (!pendingScreenshot_.empty()) {
    Log::Warning("Screenshot '" + pendingScreenshot_ + "' not taken: rendering is off (headless)");
    pendingScreenshot_.clear();
  }
}

}  // namespace engine
