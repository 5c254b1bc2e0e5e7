#pragma once
// RoadMesh: the look and the ground of a road block, made from its tokens
// when the block is built: grey asphalt with white edge lines and dashed
// lane lines (a yellow double centre line on two-way roads), a kerb, grass
// verges and fields either side, all in one vertex-coloured mesh on a child
// "RoadSurface"; and, when asked, box colliders along every token (ground
// and walls; low kerbs on the tokens that leave a fork, so one branch's
// walls do not cut across the other's road).
//
// Blocks are only ever translated, so the mesh is made in the block's own
// frame and shared by every instance with the same `meshKey`.

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {
class Mesh;
}
class Mark;

class RoadMesh : public engine::Component {
  ENGINE_COMPONENT(RoadMesh)
public:
  // Editor data.
  std::string meshKey;  // instances with the same key share one mesh
  int laneCount = 5;
  bool twoWay = false;
  float laneSpacing = 0.0f;  // metres between lane centres; 0: 8.75 * 1.5 / (lanes - 1)
  float segmentLength = 4.0f;
  float vergeWidth = 10.0f;
  float fieldWidth = 200.0f;
  engine::Color asphaltColor{0.24f, 0.25f, 0.27f};
  engine::Color lineColor{0.93f, 0.93f, 0.90f};
  engine::Color centreLineColor{0.95f, 0.76f, 0.18f};
  engine::Color kerbColor{0.62f, 0.62f, 0.58f};
  engine::Color vergeColor{0.33f, 0.55f, 0.24f};
  engine::Color fieldColor{0.40f, 0.58f, 0.28f};
  bool colliders = true;
  float colliderSegmentLength = 25.0f;
  float wallsHeight = 1.0f;

  const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }
  // The block's surface mesh in its own frame.
  std::shared_ptr<engine::Mesh> BuildMesh() const;

  void OnCreate() override;

private:
  std::shared_ptr<engine::Mesh> mesh_;
};
