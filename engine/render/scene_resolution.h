#pragma once
// How many pixels the 3D scene is drawn with. A software rasteriser (and a
// phone's GPU) pays for every pixel, so the screen cameras draw into an
// offscreen picture at a fraction of the game area and it is stretched onto
// the screen; the widgets are drawn afterwards at the full resolution, so
// text and buttons stay sharp.
//
// The player's graphics-quality setting ("gfx_quality" in the settings
// store) picks the fraction:
//   0 auto    (also when missing or unknown) adapts to hold the frame time
//   1 low     half the width and height
//   2 medium  70 %
//   3 high    the full resolution
//
// Auto watches the time between frames in windows of 30: more than 10 % of
// a window over the budget (60 fps) steps the scale down; a window well
// inside it (or two seconds held at the budget, as under a vertical sync
// where frames never come faster) tries a step up. A step up that at once
// fails waits twice as long before it is tried again, so a scene that
// cannot afford it does not flicker between two sizes.

#include <string_view>

namespace engine {

enum class GraphicsQuality { Auto = 0, Low = 1, Medium = 2, High = 3 };

inline constexpr std::string_view kGraphicsQualityKey = "gfx_quality";

class SceneResolution {
public:
  static constexpr float kBudgetMs = 1000.0f / 60.0f;
  static constexpr int kWindow = 30;
  static constexpr float kLowScale = 0.5f;
  static constexpr float kMediumScale = 0.7f;
  // The steps auto moves between, largest first.
  static constexpr float kSteps[] = {1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
  static constexpr int kStepCount = static_cast<int>(sizeof(kSteps) / sizeof(kSteps[0]));

  // An out-of-range stored value reads as Auto.
  static GraphicsQuality FromSetting(int value);

  void SetQuality(GraphicsQuality quality);
  GraphicsQuality quality() const { return quality_; }
  // The fraction of the width and height the scene is drawn with now.
  float scale() const;

  // The wall time since the previous frame; drives Auto.
  void NoteFrame(float milliseconds);

private:
  void EndWindow();

  GraphicsQuality quality_ = GraphicsQuality::High;
  int step_ = 2;  // auto starts in the middle and finds its way
  int framesInWindow_ = 0;
  int slowFrames_ = 0;     // over the budget in this window
  int quickFrames_ = 0;    // well inside it
  int heldWindows_ = 0;    // windows in a row with no slow frame to speak of
  int probeWait_ = 4;      // held windows before a step up is tried
  bool probing_ = false;   // the last change was a step up, not yet proven
};

}  // namespace engine
