#pragma once
// The GL drawing of one frame: every live camera of an engine in depth
// order, each with its opaque renderers (front to back), the sky, then
// transparent renderers and particles (back to front). Owned by the
// RenderService; needs a current GL context.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/matrix4x4.h"
#include "engine/render/shader_program.h"
#include "math/boundsg.h"

namespace engine {

class Camera;
class Engine;
class Light;
class Material;
class MeshRenderer;
class ParticleSystem;
class Texture;

struct RenderStats {
  uint64_t frames = 0;
  int cameras = 0;
  int drawCalls = 0;
  int triangles = 0;
  int renderersDrawn = 0;
  int renderersCulled = 0;
  int particles = 0;
  int lightsInView = 0;  // point and spot lights, summed over cameras
};

class FrameRenderer {
public:
  FrameRenderer();
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Compiles the shaders and makes the shared buffers.
  bool Init(std::string* error);
  // Leaves the default framebuffer bound with a full viewport and plain
  // state (no depth test, blending or culling) for overlay drawers.
  void Render(Engine& engine, int width, int height, RenderStats& stats);

private:
  struct SurfaceUniforms {
    int model, viewProj, normalMatrix, mainTexST, color, mainTex, useTexture, emission, cameraPos, fog;
    int sunDir, sunColor, ambientSky, ambientGround, lightPos, lightColor, lightDir;
    void Resolve(const ShaderProgram& p);
  };
  struct Item {
    MeshRenderer* renderer;
    Matrix4x4 model;
    float normalMatrix[9];
    BoundsG bounds;
    int layer;
    int lightCount;
    int lightIndex[8];
    int lightStamp;
  };
  struct DrawCall {
    int item;
    int subMesh;
    const Material* material;
    float distance;
    int program;  // 0 unlit, 1 + n: lit with kPointSlots[n] point lights
  };
  static constexpr int kLitVariants = 4;
  static constexpr int kPointSlots[kLitVariants] = {0, 2, 4, 8};
  struct ParticleRange {
    ParticleSystem* system;
    int first;
    int count;
    int layer;
    float sortDistance;
  };

  void Gather(Engine& engine);
  void BuildParticles(Engine& engine);
  void RenderCamera(Camera& camera, int screenWidth, int screenHeight, RenderStats& stats);
  void SetCameraUniforms(const ShaderProgram& program, const SurfaceUniforms& u, bool lit);
  static int LitVariantFor(int lights);
  void DrawList(std::vector<DrawCall>& list, bool transparent, RenderStats& stats);
  void SelectLights(Item& item);
  void PackCameraLights();
  void DrawSky();
  void DrawParticles(uint32_t cullingMask, RenderStats& stats);

  void BuildSkyGeometry();

  ShaderProgram lit_[kLitVariants], unlit_, sky_, sunProgram_, stars_, particle_;
  SurfaceUniforms litU_[kLitVariants]{}, unlitU_{};
  int skyViewRotProj_ = -1, skyZenith_ = -1, skyHorizon_ = -1, skyGround_ = -1, skySunDir_ = -1, skySunColor_ = -1;
  int sunViewRotProj_ = -1, sunDir_ = -1, sunSize_ = -1, sunColor_ = -1, sunDisc_ = -1;
  int starViewRotProj_ = -1, starRotation_ = -1, starStars_ = -1;
  uint32_t domeVao_ = 0, domeVbo_ = 0, domeIbo_ = 0, starVao_ = 0, starVbo_ = 0;
  int domeIndexCount_ = 0, starCount_ = 0;
  int partViewProj_ = -1, partRight_ = -1, partUp_ = -1, partTex_ = -1, partCameraPos_ = -1, partFog_ = -1,
      partAdditive_ = -1;
  uint32_t emptyVao_ = 0, particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
  int particleCapacity_ = 0;  // quads the index buffer covers
  std::shared_ptr<Texture> white_, dot_;

  // Per frame.
  std::vector<Item> items_;
  std::vector<Light*> pointLights_;
  Light* sun_ = nullptr;
  std::vector<ParticleRange> particleRanges_;
  std::vector<float> particleVertices_;
  // Per camera.
  std::vector<DrawCall> opaque_, transparent_;
  std::vector<Light*> cameraLights_;
  std::vector<float> lightData_;  // per camera light: position, colour, direction (12 floats)
  Matrix4x4 view_, proj_, viewProj_;
  Vector3G cameraPos_, cameraRight_, cameraUp_;
  float frustum_[6][4] = {};
  int lightStamp_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
