#pragma once
// Camera-facing quads drawn after a camera's transparent pass: the live
// particles of every ParticleSystem, and a soft glow round each point and
// spot light (lamps, headlights, flood lights), so lamps read as lit at
// night. The quads of a frame are built once into one buffer; each camera
// draws the ranges on layers it shows, back to front. Needs a current GL
// context; owned by the FrameRenderer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/matrix4x4.h"
#include "engine/render/gl_buffer_set.h"
#include "engine/render/shader_program.h"

namespace engine {

class Engine;
class Light;
class Texture;
struct RenderStats;

class ParticlePass {
public:
  ParticlePass() = default;
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  bool Init(std::string* error);
  // Per frame: the engine's particles and the glows of `lights`.
  void Build(Engine& engine, const std::vector<Light*>& lights);
  // Per camera, with blending on and depth writes off.
  void Draw(const Matrix4x4& viewProj, const Vector3G& cameraPos, const Vector3G& cameraRight,
            const Vector3G& cameraUp, uint32_t cullingMask, RenderStats& stats);
  // One quad over the viewport, additive (a glow) or blended, drawn as Draw
  // does (blending on, depth writes off), so the driver has compiled that
  // state before a scene needs it; then the frame's quads are gone.
  void WarmUp(bool additive);
  // No quads this frame (no particles, no lights).
  bool empty() const { return ranges_.empty(); }

private:
  struct Range {
    int first;
    int count;
    int layer;
    int sortingOrder;
    bool additive;
    bool glow;  // the lights' halos, not particles
    Texture* texture;
    Vector3G position;
    float sortDistance;
  };
  void AddQuad(const Vector3G& pos, float size, const float color[4]);
  void BuildGlows(const std::vector<Light*>& lights);

  ShaderProgram program_;
  int viewProj_ = -1, right_ = -1, up_ = -1, tex_ = -1, cameraPos_ = -1, fog_ = -1, additive_ = -1;
  GlBufferSet buffers_;
  int capacity_ = 0;  // quads the index buffer covers
  int quads_ = 0;
  std::shared_ptr<Texture> dot_;
  static constexpr size_t kRangesRoom = 128;
  static constexpr size_t kQuadsRoom = 2048;
  std::vector<Range> ranges_;
  std::vector<Range*> visible_;
  std::vector<float> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine
