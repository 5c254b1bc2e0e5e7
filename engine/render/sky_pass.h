#pragma once
// The sky behind a camera's opaque pass: a gradient dome worked out per
// vertex, the stars by night and a billboard for the sun or moon, all at the
// far plane. Colours come from the look (RenderSettings) or the skybox
// material's "_TopColor", "_HorizonColor", "_BottomColor" and "_Rotation".
// Needs a current GL context; owned by the FrameRenderer.

#include <cstdint>
#include <string>

#include "engine/core/color.h"
#include "engine/core/matrix4x4.h"
#include "engine/render/shader_program.h"

namespace engine {

class Light;

class SkyPass {
public:
  SkyPass() = default;
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  bool Init(std::string* error);
  // `sun`: the look's sun (null: none).
  void Draw(const Matrix4x4& view, const Matrix4x4& proj, const Light* sun);
  // The dome, the stars and the sun drawn once with a plain view, so the
  // driver has compiled them before a scene needs them.
  void WarmUp();

  // The sky's colour at the horizon: what a sky camera clears to.
  static Color HorizonColor();

private:
  // What one drawing of the sky needs.
  struct Look {
    Matrix4x4 viewRotProj;  // projection x view without the camera's position
    Color zenith, horizon, ground;
    Vector3G toSun{0, 1, 0};
    Color sunColor = Color::Black();
    float sunK = 0, sunSize = 2.5f, rotation = 0, stars = 0;
    bool showSun = false;
  };
  void BuildGeometry();
  void DrawLook(const Look& look);

  ShaderProgram sky_, sun_, stars_;
  int skyViewRotProj_ = -1, skyZenith_ = -1, skyHorizon_ = -1, skyGround_ = -1, skySunDir_ = -1, skySunColor_ = -1;
  int sunViewRotProj_ = -1, sunDir_ = -1, sunSize_ = -1, sunColor_ = -1, sunDisc_ = -1;
  int starViewRotProj_ = -1, starRotation_ = -1, starStars_ = -1;
  uint32_t domeVao_ = 0, domeVbo_ = 0, domeIbo_ = 0, starVao_ = 0, starVbo_ = 0, emptyVao_ = 0;
  int domeIndexCount_ = 0, starCount_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
