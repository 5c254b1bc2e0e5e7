#pragma once
// EndlessPlayer: the player car's place on the generated road. After every
// frame's updates it finds the road token under the car, the car's token
// coordinates, the block and branch it is on and the distance driven along
// the road, and at the end of a branch it takes the next branch of the fork
// ahead. The block chain starts and stops it (it is the chain's follower)
// and reads its difficulty; the car's dynamics read the token under it.
//
// The walk along the tokens in one frame is bounded: a car that crosses
// several tokens, blocks and branches in a frame is carried through all of
// them, but a branch end with no exit to take yet (the chain has not placed
// the fork's branches) leaves the car on the branch's last token until a
// later frame finds one.

#include "engine/core/object.h"
#include "math/matrix4x4g.h"
#include "math/vector3g.h"
#include "road/track_follower.h"

class EndlessBlock;
class Mark;

class EndlessPlayer : public TrackFollower {
  ENGINE_COMPONENT(EndlessPlayer)
public:
  // Tokens one frame may walk through before it gives up (a car at 500 km/h
  // crosses about two).
  static constexpr int kMaxTokenStepsPerFrame = 64;

  float tokenLongitudinal = 0.0f;
  float tokenTrasversal = 0.0f;
  int lastTokenIndex = 0;
  float trackPos = 0.0f;
  Vector3G tokenPos;
  Vector3G tokenTan;
  BlocksBranch* activeBranch = nullptr;
  BlockNode* prevBlock = nullptr;
  BlockNode* activeBlock = nullptr;
  Matrix4x4G blockWorld;
  bool died = false;
  float startTrackPos = 0.0f;
  float sessionMeters = 0.0f;
  engine::Ref<Mark> lastToken;

  // ---- TrackFollower ----
  float TrackPos() const override { return trackPos; }
  float SessionMeters() const override { return sessionMeters; }
  BlocksBranch* ActiveBranch() const override { return activeBranch; }
  BlockNode* ActiveBlock() const override { return activeBlock; }
  int GetDifficultyValue() const override { return DifficultyFromMeters(sessionMeters); }
  void StartRunning(BlocksBranch* firstBranch) override;
  void EndRunning() override;

  // Every exit is acceptable.
  virtual bool SelectBranch(EndlessBlock* block, int linkIndex);

  float StartTrackPos() const { return startTrackPos; }
  float Meters() const { return trackPos - startTrackPos > 0.0f ? trackPos - startTrackPos : 0.0f; }
  const Vector3G& TokenTangent() const { return tokenTan; }
  float TokenTrasversal() const { return tokenTrasversal; }
  float TokenLongitudinal() const { return tokenLongitudinal; }
  const Matrix4x4G& BlockWorld() const { return blockWorld; }
  bool IsDied() const { return died; }
  int LastTokenIndex() const { return lastTokenIndex; }
  Mark* LastToken() const { return lastToken.get(); }

  // Follows the car once; the frame does it after all updates.
  void Track();

  // The branch the car will take at the end of the active one (the first
  // exit of the fork ahead that SelectBranch accepts and the chain has
  // started), or null while there is none; `linkIndex` gets its link.
  // Whoever looks down the road past the fork (the traffic's lanes) asks
  // this, so it sees the road the car will drive.
  BlocksBranch* NextBranch(int* linkIndex = nullptr);

  // ---- messages ----
  void OnTutorialEnd() { startTrackPos = trackPos; }
  void OnDie() { died = true; }
  void OnInit() {}
  void OnDieFinal() {}
  void OnGameover() {}

  void OnLateUpdate() override;

private:
  // The block after the active one whose first token is `token`, if any.
  void EnterBlockOf(const Mark* token);
  bool TakeNextBranch();
  void UpdateRoadPoint();

  // The branch the active block belongs to: after a fork the car is on the
  // new branch while still on the fork block.
  BlocksBranch* blockBranch_ = nullptr;
};
