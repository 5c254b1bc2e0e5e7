#pragma once
// TrackFollower: what the block chain needs from whoever drives its road -
// the player's car, or the test driver. It reports where it is along the
// track and on which branch and block, and how hard the road should be; the
// chain starts and stops it.

#include "engine/core/component.h"

struct BlocksBranch;
struct BlockNode;

class TrackFollower : public engine::Component {
public:
  // Metres along the track of the current point.
  virtual float TrackPos() const = 0;
  // Metres driven in this run.
  virtual float SessionMeters() const = 0;
  virtual BlocksBranch* ActiveBranch() const = 0;
  virtual BlockNode* ActiveBlock() const = 0;
  // 0 to 100.
  virtual int GetDifficultyValue() const = 0;
  virtual void StartRunning(BlocksBranch* firstBranch) = 0;
  virtual void EndRunning() = 0;

  // One step per 20 m driven (halves round to even), 100 from 2000 m on.
  static int DifficultyFromMeters(float sessionMeters);
};
