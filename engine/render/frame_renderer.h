#pragma once
// The GL drawing of one frame: every live camera of an engine in depth
// order, each in these steps (RenderCamera): its target bound and cleared,
// its view set up, the lights in view picked, the renderers in view culled
// and sorted (a renderer's far mesh standing in from its distance on), then the opaque renderers (front to back), the soft shadows
// under the casters (BlobShadowPass), the sky (SkyPass), the transparent
// renderers (back to front) and the particles and light glows
// (ParticlePass). Owned by the RenderService; needs a current GL context.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/frustum.h"
#include "engine/core/matrix4x4.h"
#include "engine/render/blob_shadow_pass.h"
#include "engine/render/particle_pass.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader_program.h"
#include "engine/render/sky_pass.h"
#include "math/boundsg.h"

namespace engine {

class Camera;
class Engine;
class Light;
class Material;
class Mesh;
class MeshRenderer;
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
  int blobShadows = 0;   // soft shadows under casters, this frame
  float sceneScale = 1;  // of the game area's width and height the screen cameras drew
};

class FrameRenderer {
public:
  FrameRenderer();
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Compiles the sky's, particles' and shadows' shaders and makes the shared
  // buffers; the surface shaders follow when first needed.
  bool Init(std::string* error);
  // Leaves the default framebuffer bound with a full viewport and plain
  // state (no depth test, blending or culling) for overlay drawers.
  void Render(Engine& engine, int width, int height, RenderStats& stats);
  // The cameras that draw to the screen draw into an offscreen picture of
  // this fraction of the game area's width and height (1: straight to the
  // screen), which is then stretched over the game area.
  void SetSceneScale(float scale) { sceneScale_ = scale; }

private:
  struct SurfaceUniforms {
    int model, viewProj, normalMatrix, mainTexST, color, mainTex, emission, cameraPos, fog;
    int sunDir, sunColor, ambientSky, ambientGround, ground, lightPos, lightColor, lightDir;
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
    Mesh* mesh;  // the renderer's mesh, or its far one
    int subMesh;
    const Material* material;
    float distance;
    int program;  // ProgramIndex(...)
  };
  static constexpr int kLitVariants = 4;
  static constexpr int kPointSlots[kLitVariants] = {0, 2, 4, 8};
  // Each shading (unlit, or lit with kPointSlots[n] point lights) with and
  // without a texture: a surface with none (the whole city) then never
  // pays for a texture read, which a software rasteriser charges per pixel
  // even behind a branch.
  static constexpr int kPrograms = 2 * (1 + kLitVariants);
  static int ProgramIndex(int litVariant, bool textured) { return 2 * (litVariant + 1) + (textured ? 1 : 0); }
  static bool ProgramLit(int program) { return program >= 2; }
  static int ProgramPointSlots(int program) { return program >= 2 ? kPointSlots[program / 2 - 1] : 0; }

  // The frame's renderers, lights and quads.
  void Gather(Engine& engine);
  // The steps of one camera.
  void RenderCamera(Camera& camera, RenderStats& stats);
  static void SetOpaquePassState();
  bool BindAndClearTarget(Camera& camera);
  bool BeginScenePicture(int width, int height);
  bool BindScenePicture(int width, int height);
  void ShowScenePicture(int width, int height);
  void SetUpView(Camera& camera);
  void SelectCameraLights(RenderStats& stats);
  void CullAndSort(const Camera& camera, RenderStats& stats);
  void DrawShadows(const Camera& camera, RenderStats& stats);

  void SetCameraUniforms(const ShaderProgram& program, const SurfaceUniforms& u, bool lit);
  static int LitVariantFor(int lights);
  void DrawList(std::vector<DrawCall>& list, bool transparent, RenderStats& stats);
  void SelectLights(Item& item);
  void PackCameraLights();
  bool SurfacesReady();

  // A software rasteriser compiles each shader for each drawing state and
  // target at its first draw (the menu's first frame spent 60 ms so). On a
  // frame with nothing 3D (a splash, which waits anyway) this draws one
  // small triangle with the next of the shaders and states scenes use into
  // a corner pixel of the target the next scene will draw into (the screen
  // or the scene's picture at its present scale), before the frame clears
  // it; one step a frame.
  void WarmUpStep(int width, int height);
  void WarmUpSurface(int program, bool blend, bool additive);

  ShaderProgram programs_[kPrograms];
  SurfaceUniforms uniforms_[kPrograms]{};
  int surfaceState_ = 0;  // programs_: 0 not built yet, 1 built, -1 failed (logged)
  bool surfacesThisFrame_ = false;
  SkyPass sky_;
  ParticlePass particles_;
  BlobShadowPass shadows_;
  std::shared_ptr<Texture> white_;
  std::vector<Camera*> cameras_;
  float sceneScale_ = 1.0f;
  RenderTexture scene_{1, 1};
  bool sceneInUse_ = false;  // this frame's screen cameras draw into scene_
  bool flushAfterStretch_ = false;  // Mesa's llvmpipe: see ShowScenePicture
  float sceneFx_ = 1.0f, sceneFy_ = 1.0f;  // scene_ pixels per screen pixel

  // Per frame.
  static constexpr size_t kItemsRoom = 1024;
  std::vector<Item> items_;
  std::vector<Light*> pointLights_;
  Light* sun_ = nullptr;
  // Per camera: the light it is drawn with (the scene's, or the day look's
  // for a camera that asks for it).
  const EnvironmentSettings* env_ = &RenderSettings::current();
  bool dayLit_ = false;
  EnvironmentSettings dayEnv_ = RenderSettings::DayLook();
  std::vector<DrawCall> opaque_, transparent_;
  std::vector<Light*> cameraLights_;
  std::vector<float> lightData_;  // per camera light: position, colour, direction (12 floats)
  Matrix4x4 view_, proj_, viewProj_;
  Vector3G cameraPos_, cameraRight_, cameraUp_;
  Frustum frustum_;
  int lightStamp_ = 0;
  // Warm-up (see WarmUpStep).
  uint64_t framesRendered_ = 0;
  int warmUpStep_ = 0;
  std::unique_ptr<Mesh> warmUpMesh_;
};

}  // namespace engine
