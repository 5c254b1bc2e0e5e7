#pragma once
// Builds the mission city in the scene it sits in: at creation it reads the
// layout (`layoutFile`, under the data folder) and makes, as children of its
// own object:
//   "Blocks/Block x,z"    one mesh per block: pavements, lamps, buildings or
//                         the landmark, plus a BoxCollider per building;
//   "Streets/Junction nK" one mesh per junction with the near halves of its
//                         roads (markings, crossings, pocket parks);
//   "Outskirts/Land k"    the land round town in eight pieces;
//     "Camera blockers"   boxes round its trees, lamp posts and parked
//                         cars on the camera blocker layer: the follow
//                         cameras pull in before them, nothing else meets
//                         them (vehicles and people pass through as ever);
//   "Ground"              one flat BoxCollider (top at y = 0, layer
//                         "Ground"), so the pavements' kerbs never snag;
//   "Edge"                invisible walls round the play area;
//   "Lamps"               at night, point lights on up to `maxLampLights`
//                         street lamps spread over the town, and the
//                         landmarks' flood lights.
// Static geometry is merged per chunk and material (one draw by day, up to
// two at night) to keep draw calls low; each chunk also has a far version
// without its small details, drawn from `farDetailDistance` on.
//
// It also applies the look (CityLook) when enabled and at its first frame,
// and with `fitCameras` keeps perspective cameras' far planes within the
// view distance, where the fog has swallowed everything anyway.
//
// Scene files: {"type": "CityBuilder", "look": "Night", "layoutFile": "city/city.json"}.
// Level code reaches the layout through FindObjectOfType<CityBuilder>()->layout()
// or CityLayout::Shared(path).

#include <memory>
#include <string>
#include <vector>

#include "career/city/city_layout.h"
#include "career/city/city_look.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class CityBuilder : public engine::Component {
  ENGINE_COMPONENT(CityBuilder)
public:
  CityLookKind look = CityLookKind::Day;
  std::string layoutFile = "city/city.json";
  float viewDistance = CityLook::kDefaultViewDistance;
  int maxLampLights = 48;
  bool fitCameras = true;
  // From this many metres away a chunk is drawn without its small details
  // (windows by day, doors, benches, lamp posts, parked cars' wheels); 0:
  // always in full. Those far versions are made only when the engine draws.
  static constexpr float kDefaultFarDetailDistance = 150.0f;
  float farDetailDistance = kDefaultFarDetailDistance;

  void OnCreate() override;
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnLateUpdate() override;

  // Null before the build or when the layout could not be read.
  const CityLayout* layout() const { return layout_.get(); }
  const std::shared_ptr<const CityLayout>& sharedLayout() const { return layout_; }
  bool built() const { return built_; }
  // Builds again under another look.
  void SetLook(CityLookKind newLook);

  // What the build made (for tests and the frame-rate figures).
  int chunkCount() const { return chunks_; }
  int colliderCount() const { return colliders_; }
  int lampLightCount() const { return lampLights_; }
  int cameraBlockerCount() const { return cameraBlockers_; }
  // Chunks with a far version.
  int farChunkCount() const { return farChunks_; }

private:
  void Build();
  void Clear();

  std::shared_ptr<const CityLayout> layout_;
  std::vector<engine::Ref<engine::GameObject>> parts_;
  bool built_ = false;
  int chunks_ = 0, colliders_ = 0, lampLights_ = 0, cameraBlockers_ = 0, farChunks_ = 0, farTrianglesSaved_ = 0;
};
