#pragma once
// MarkManager: finds the road token under a world point by a breadth-first
// walk over the token links, starting from a given token, a branch's first
// token, or a token the road-object index finds near the point. A walk from
// a good start (the token under the object last frame) usually ends after a
// few tokens.

#include <vector>

#include "engine/core/object.h"
#include "framework/singleton.h"
#include "math/vector3g.h"

class Mark;
class TrackBranch;
class LevelObject;

class MarkManager : public Singleton<MarkManager> {
  ENGINE_COMPONENT(MarkManager)
public:
  struct TokenHit {
    Mark* token = nullptr;
    Vector3G position;
    Vector3G tangent;
    float longitudinal = 0.0f;
    float trasversal = 0.0f;
  };

  // How far a point may lie outside a token and still count as on it.
  float longitudinalExt = 1e-5f;
  float trasversalExt = 1e-5f;

  // The tokens present when the manager was created.
  const std::vector<engine::Ref<Mark>>& Tokens() const { return tokens; }

  // The first hit from the start, or false.
  bool GetToken(const Vector3G& world, TokenHit& hit);
  bool GetToken(const Vector3G& world, Mark* start, TokenHit& hit);
  bool GetToken(const Vector3G& world, Mark* start, TrackBranch* branch, TokenHit& hit);
  // Every hit, nearest by links first.
  std::vector<TokenHit> GetTokens(const Vector3G& world);
  std::vector<TokenHit> GetTokens(const Vector3G& world, Mark* start);
  // The full walk. With a branch only its tokens are hits; a token on a
  // branch is a hit only when the branch's mask shares a bit with
  // `branchMask`. Returns the number of hits appended to `out`.
  int GetTokens(const Vector3G& world, Mark* start, TrackBranch* branch, bool exitAtFirst, int branchMask,
                std::vector<TokenHit>& out);

  // Tokens visited by the last walk, in order (for tests).
  const std::vector<int>& LastVisitOrder() const { return visitOrder_; }

  void OnCreate() override;

private:
  Mark* FindStartToken(const Vector3G& world);

  std::vector<engine::Ref<Mark>> tokens;
  // Scratch of the walk, kept to spare allocations.
  std::vector<Mark*> queue_;
  std::vector<int> visited_;
  std::vector<int> visitOrder_;
  std::vector<LevelObject*> found_;
  std::vector<TokenHit> hits_;
};
