#pragma once
// Track and BranchNode: a fixed, hand-laid track (a loop or a network of
// branches) as a scene can carry it, in place of the endless chain. Each
// BranchNode strings the tokens from its start token to its end token into
// a branch; the Track links the branches through their end tokens, gives
// them start positions and length scales so that parallel branches span the
// same stretch, and evaluates a track position on whichever branch covers
// it. The endless mode does not use it.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "math/vector3g.h"
#include "road/track_branch.h"

class Mark;
class Track;

class BranchNode : public engine::Component {
  ENGINE_COMPONENT(BranchNode)
public:
  // Editor data.
  engine::Ref<Mark> startToken;
  engine::Ref<Mark> endToken;
  int mask = -1;

  TrackBranch branch;
  bool noThrough = false;  // the last token leads nowhere
  bool loop = false;       // the branch closes on itself
  std::vector<BranchNode*> prevLinks;
  std::vector<BranchNode*> nextLinks;

  // Links to the nodes of the branches before the first token and after the
  // last one.
  void Initialize();

  void OnCreate() override;
  void OnDestroy() override;

private:
  engine::Ref<Track> track_;
};

class Track : public engine::Component {
  ENGINE_COMPONENT(Track)
public:
  // Editor data: where the track's roots start.
  std::vector<engine::Ref<engine::GameObject>> startTransforms;

  std::vector<float> startOffsets;
  float trackLength = 0.0f;

  void Register(BranchNode* node);
  void Unregister(BranchNode* node);
  BranchNode* NodeOf(const TrackBranch* branch) const;

  // Finds the roots, links the nodes, lays out their start positions and
  // length scales, and measures the track.
  void Build();
  // The point at track position s (from the first root's offset, wrapped
  // once into the track) on the branch that covers it, among those reached
  // from `first` whose mask shares a bit with `mask`.
  Mark* EvaluateAt(TrackBranch* first, float trackPosition, float trasversal, int mask, Vector3G& position,
                   Vector3G& tangent);

  const std::vector<BranchNode*>& Roots() const { return roots_; }

private:
  std::vector<engine::Ref<BranchNode>> nodes_;
  std::vector<BranchNode*> roots_;
};
