#pragma once
// The renderer's pass for BlobShadow (see blob_shadow.h): each frame it
// groups the shadow casters among the frame's renderers and builds one
// buffer of soft ellipses; each perspective camera then draws them over
// the ground in one call, darkening what is already there. Needs a current
// GL context; owned by the FrameRenderer.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/matrix4x4.h"
#include "engine/render/gl_buffer_set.h"
#include "engine/render/shader_program.h"
#include "math/boundsg.h"

namespace engine {

class GameObject;
class MeshRenderer;

class BlobShadowPass {
public:
  BlobShadowPass() = default;
  BlobShadowPass(const BlobShadowPass&) = delete;
  BlobShadowPass& operator=(const BlobShadowPass&) = delete;

  bool Init(std::string* error);

  // Per frame: Begin, Add each drawn renderer, End (uploads the blobs).
  void Begin();
  void Add(const MeshRenderer& renderer, const BoundsG& bounds, int layer);
  void End(float groundHeight);

  // Per camera, after its opaque pass; returns the draw calls made (0 or 1).
  int Draw(const Matrix4x4& viewProj, const Vector3G& cameraPos, uint32_t cullingMask, float fogDensity);
  // One blob over the viewport, drawn as Draw does, so the driver has
  // compiled that state before a scene needs it; then the frame's blobs
  // are gone.
  void WarmUp();

  // A shadow of this frame: centre on the ground, radii, darkening.
  struct Blob {
    float x, y, z, rx, rz, strength;
    int layer;
  };
  const std::vector<Blob>& blobs() const { return blobs_; }
  int blobCount() const { return static_cast<int>(blobs_.size()); }

  // The caster rules, for tests: the group root of a renderer's object (null:
  // none), and whether a lone renderer of these bounds casts.
  static GameObject* GroupRoot(GameObject* object);
  static bool LoneCaster(const BoundsG& bounds);

private:
  struct Group {
    GameObject* root;
    BoundsG bounds;
    int layer;
    float strength;
    float spread;
  };

  static constexpr size_t kBlobsRoom = 256;
  std::vector<Group> groups_;
  std::vector<Blob> blobs_;
  std::vector<float> vertices_;
  ShaderProgram program_;
  int viewProj_ = -1, cameraPos_ = -1, fog_ = -1;
  GlBufferSet buffers_;
  int indexCapacity_ = 0;  // blobs the index buffer covers
  // Layers of the blobs uploaded, in order, so a camera can skip the lot
  // when it shows none of them.
  uint32_t layersPresent_ = 0;
};

}  // namespace engine
