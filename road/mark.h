#pragma once
// Mark: a road token, a flat piece of road that is either a straight
// rectangle or a circular arc, with its own frame (origin at the middle of
// its start edge, +x right, +z the driving direction) and links to the
// tokens before and after it (several next links make a fork).
//
// A token gives every point of the road two coordinates: longitudinal l
// (0 at the start edge, 1 at the end edge) and trasversal t (-1 at the left
// edge, +1 at the right edge). Everything that moves along the road converts
// between world positions and these coordinates, always through the cached
// matrices, so a token that moves must hear "OnMove" before it is used again.

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "math/boundsg.h"
#include "math/matrix4x4g.h"
#include "math/vector3g.h"

namespace engine {
class Mesh;
template <class E>
struct EnumNames;
}  // namespace engine
class TrackBranch;

class Mark : public engine::Component {
  ENGINE_COMPONENT(Mark)
public:
  enum class MarkType : int { Rect = 0, Curve = 1 };

  Mark();

  // Ids are handed out at construction and never reused.
  static inline int uniqueIdCounter = 0;
  int uniqueId;
  Matrix4x4G matWorld;
  Matrix4x4G matInvWorld;
  TrackBranch* trackBranch = nullptr;
  int trackBranchIndex = -1;

  // Editor data.
  MarkType type = MarkType::Rect;
  float lengthOrRadius = 0.0f;  // straight: length; arc: radius of the centreline
  float width = 0.0f;
  float arcAngle = 0.0f;  // degrees
  float curveDir = 1.0f;  // the arc's centre lies at local x = -curveDir * radius
  std::vector<engine::Ref<Mark>> prevLinks;
  std::vector<engine::Ref<Mark>> nextLinks;

  int UniqueId() const { return uniqueId; }
  // Straight: the length; arc: the length of the centreline. Writing an arc
  // keeps its radius and changes its angle.
  float Length() const;
  void SetLength(float value);
  // The arc's centre in world space (meaningless for a straight token).
  Vector3G Center() const;
  bool IsTrackToken() const { return trackBranchIndex != -1; }
  TrackBranch* GetTrackBranch() const { return trackBranch; }
  int TrackBranchIndex() const { return trackBranchIndex; }

  // l and t are not clamped: outside [0, 1] and [-1, 1] the token's
  // geometry is extended. The tangent is not normalised.
  void TokenToWorld(float longitudinal, float trasversal, Vector3G& position, Vector3G& tangent) const;
  // Arcs must turn less than 180 degrees; points past the far side of the
  // centre fold back.
  void WorldToToken(const Vector3G& world, float& longitudinal, float& trasversal) const;
  // A flat world box (both y at 0) around the whole token, an arc's bulge
  // included.
  BoundsG ComputeBounds() const;
  void LinkToTrack(TrackBranch* branch, int index);
  // Takes the object's current matrices.
  void UpdateMatrices();

  // The token's surface as 2 (n + 1) world-space vertices, appended to the
  // mesh when asked (indices offset by its old vertex count); a new mesh
  // when `mesh` is null.
  void CreateMesh(int segments, std::shared_ptr<engine::Mesh>& mesh, bool append);
  // Box colliders over n segments: "Ground" (`depth` thick, under the
  // surface) and "WallLeft"/"WallRight" (`wallsHeight` high) along the edges
  // pushed out by `trasversalOffset`; earlier box colliders below the token
  // are destroyed first.
  void CreateBoxColliders(int segments, float trasversalOffset, float wallsHeight, float depth);

  // Messages.
  void OnMove() { UpdateMatrices(); }
  void OnInit();

  void OnCreate() override { UpdateMatrices(); }
};

template <>
struct engine::EnumNames<Mark::MarkType> {
  static constexpr std::array<std::pair<Mark::MarkType, const char*>, 2> values{
      {{Mark::MarkType::Rect, "Rect"}, {Mark::MarkType::Curve, "Curve"}}};
};
