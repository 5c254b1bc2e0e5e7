#pragma once
// RoadTestDriver: drives the block chain before there is a player car. It
// moves along the road's tokens at a set speed, at a fixed place across the
// road, and at the end of a branch takes one of the fork's exits - a fixed
// one when `preferredExit` names it, otherwise one drawn from its own seeded
// generator - and keeps to it. It reports to the chain what the player's
// car will: track position, metres driven, branch, block and difficulty.

#include <cstdint>

#include "engine/base/random.h"
#include "road/track_follower.h"

class Mark;
class EndlessBlock;

class RoadTestDriver : public TrackFollower {
  ENGINE_COMPONENT(RoadTestDriver)
public:
  // Editor data.
  float speedKmh = 300.0f;
  float trasversal = 0.0f;  // -1 left edge .. +1 right edge
  int preferredExit = -1;   // -1: random
  uint64_t seed = 0;        // 0: from the engine's seed stream
  bool driveEachFrame = true;  // false: only Advance() moves it

  // ---- TrackFollower ----
  float TrackPos() const override { return trackPos; }
  float SessionMeters() const override { return sessionMeters; }
  BlocksBranch* ActiveBranch() const override { return activeBranch; }
  BlockNode* ActiveBlock() const override { return activeBlock; }
  int GetDifficultyValue() const override { return DifficultyFromMeters(sessionMeters); }
  void StartRunning(BlocksBranch* firstBranch) override;
  void EndRunning() override;

  // Moves on by `meters` along the road, through as many tokens, blocks and
  // branches as that takes. At a branch end with no exit to take it waits
  // there.
  void Advance(float meters);
  // The exit to take at the end of a branch (its index among the block's
  // exits), or -1 when no exit leads anywhere.
  virtual int SelectExit(const EndlessBlock& fork);

  bool IsRunning() const { return activeBranch != nullptr; }
  Mark* Token() const;
  float TokenLongitudinal() const { return tokenLongitudinal; }
  int LastTokenIndex() const { return lastTokenIndex; }
  int BranchChanges() const { return branchChanges; }
  int BlockChanges() const { return blockChanges; }
  int StuckFrames() const { return stuckFrames; }

  void OnCreate() override;
  void OnLateUpdate() override;

private:
  void Place();
  void EnterToken();

  engine::Random rng_;
  BlocksBranch* activeBranch = nullptr;
  BlocksBranch* blockBranch_ = nullptr;  // the branch activeBlock belongs to
  BlockNode* activeBlock = nullptr;
  int lastTokenIndex = 0;
  float tokenLongitudinal = 0.0f;
  float trackPos = 0.0f;
  float startTrackPos = 0.0f;
  float sessionMeters = 0.0f;
  int branchChanges = 0;
  int blockChanges = 0;
  int stuckFrames = 0;
};
