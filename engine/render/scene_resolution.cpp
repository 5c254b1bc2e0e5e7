/*
 * Picks the scale of the 3D picture: a fixed one per chosen quality, or in Auto an entry of kSteps
 * steered by frame times. NoteFrame counts slow and quick frames, and once kWindow have passed
 * EndWindow judges them and moves step_ by at most one. scale() just reads the result.
 */
#include "engine/render/scene_resolution.h"

#include <algorithm>

namespace engine {
namespace {
constexpr float kSlowMs = SceneResolution::kBudgetMs * 1.05f;
constexpr float kQuickMs = SceneResolution::kBudgetMs * 0.7f;
constexpr int kFirstProbeWait = 4;  // windows: two seconds at 60 fps
constexpr int kLongestProbeWait = 64;
}  // namespace

GraphicsQuality SceneResolution::FromSetting(int value) {
  switch (value) {
    case 1: return GraphicsQuality::Low;
    case 2: return GraphicsQuality::Medium;
    case 3: return GraphicsQuality::High;
    default: return GraphicsQuality::Auto;
  }
}

// step_ and probeWait_ are kept, so a return to Auto resumes at the scale it last reached.
void SceneResolution::SetQuality(GraphicsQuality quality) {
  if (quality == quality_) return;
  quality_ = quality;
  framesInWindow_ = slowFrames_ = quickFrames_ = heldWindows_ = 0;
  probing_ = false;
}

float SceneResolution::scale() const {
  switch (quality_) {
    case GraphicsQuality::Low: return kLowScale;
    case GraphicsQuality::Medium: return kMediumScale;
    case GraphicsQuality::High: return 1.0f;
    case GraphicsQuality::Auto: break;
  }
  return kSteps[step_];
}

void SceneResolution::NoteFrame(float milliseconds) {
  if (quality_ != GraphicsQuality::Auto) return;
  ++framesInWindow_;
  if (milliseconds > kSlowMs) ++slowFrames_;
  if (milliseconds < kQuickMs) ++quickFrames_;
  if (framesInWindow_ >= kWindow) EndWindow();
}

void SceneResolution::EndWindow() {
  // Three slow frames in 30 are forgiven, the fourth makes the window slow.
  const bool slow = slowFrames_ > kWindow / 10;
  const bool quick = quickFrames_ >= kWindow - kWindow / 10;
  framesInWindow_ = slowFrames_ = quickFrames_ = 0;
  if (slow) {
    if (probing_) probeWait_ = std::min(probeWait_ * 2, kLongestProbeWait);
    probing_ = false;
    heldWindows_ = 0;
    step_ = std::min(step_ + 1, kStepCount - 1);
    return;
  }
  if (probing_) {
    // The larger picture held for a whole window: the next step up may be
    // tried as soon as the first one was.
    probing_ = false;
    probeWait_ = kFirstProbeWait;
  }
  // A quick window counts double: with a wait of 4, two quick windows or four held ones bring the
  // step up.
  heldWindows_ += quick ? 2 : 1;
  if (step_ > 0 && heldWindows_ >= probeWait_) {
    --step_;
    probing_ = true;
    heldWindows_ = 0;
  }
}

}  // namespace engine
