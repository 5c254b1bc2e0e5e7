/*
 * Steps a point along the road's tokens and reports where it is. The place is a token index in
 * activeBranch plus a 0 to 1 fraction of that token. Advance() spends a distance token by token,
 * crosses to a fork's exit at the branch end, and lets EnterToken() bring the block up to date.
 * Place() then turns index and fraction into a transform, a track position and the metres driven.
 * StartRunning() has to come first: without a branch, Advance() returns at once.
 */
#include "road/testing/road_test_driver.h"

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/core/time.h"
#include "framework/messages.h"
#include "road/block_records.h"
#include "road/endless_block.h"
#include "road/endless_block_link.h"
#include "road/mark.h"
#include "road/track_branch.h"

ENGINE_DEFINE_COMPONENT(RoadTestDriver)

void RoadTestDriver::Declare(engine::ComponentDecl<RoadTestDriver>& d) {
  d.Field("speedKmh", &RoadTestDriver::speedKmh);
  d.Field("trasversal", &RoadTestDriver::trasversal);
  d.Field("preferredExit", &RoadTestDriver::preferredExit);
  d.Field("seed", &RoadTestDriver::seed);
  d.Field("driveEachFrame", &RoadTestDriver::driveEachFrame);
}

// A non-zero seed makes the drawn exits repeatable from one run to the next.
void RoadTestDriver::OnCreate() { rng_.Seed(seed != 0 ? seed : engine::Random::NewSeed()); }

Mark* RoadTestDriver::Token() const {
  if (activeBranch == nullptr || activeBranch->trackBranch == nullptr) return nullptr;
  return activeBranch->trackBranch->Token(lastTokenIndex);
}

void RoadTestDriver::StartRunning(BlocksBranch* firstBranch) {
  activeBranch = firstBranch;
  blockBranch_ = firstBranch;
  activeBlock = firstBranch != nullptr ? firstBranch->head : nullptr;
  // Earlier tokens of the branch may already be forgotten, and Token() gives null for those, so
  // the start is the first live one.
  lastTokenIndex = firstBranch != nullptr && firstBranch->trackBranch != nullptr
                       ? firstBranch->trackBranch->FirstLiveIndex()
                       : 0;
  tokenLongitudinal = 0.0f;
  startTrackPos = 0.0f;
  sessionMeters = 0.0f;
  branchChanges = 0;
  blockChanges = 0;
  stuckFrames = 0;
  gameObject()->SetActive(true);
  engine::SendMessage(gameObject(), msg::OnStartRunning, engine::Receivers::Optional);
  engine::SendMessage(gameObject(), msg::OnBlockChanged, engine::Receivers::Optional);
  Place();
  // Place() measured against a start of zero, so its sessionMeters was the whole track position.
  // With the start fixed here, beginning at 500 m and reaching 530 m counts as 30 m driven.
  startTrackPos = trackPos;
  sessionMeters = 0.0f;
}

// The message goes out before the fields are cleared, so receivers can still read the branch,
// block and metres of the run. The change and stuck counters stay readable until the next
// StartRunning().
void RoadTestDriver::EndRunning() {
  engine::SendMessage(gameObject(), msg::OnEndRunning, engine::Receivers::Optional);
  activeBranch = nullptr;
  blockBranch_ = nullptr;
  activeBlock = nullptr;
  lastTokenIndex = 0;
  tokenLongitudinal = 0.0f;
  trackPos = 0.0f;
  startTrackPos = 0.0f;
  sessionMeters = 0.0f;
}

// An exit counts as open when its link has a branch. The preferred exit wins if it is open;
// otherwise one open exit is drawn.
int RoadTestDriver::SelectExit(const EndlessBlock& fork) {
  const int exits = fork.ExitCount();
  int open = 0;
  for (int j = 0; j < exits; ++j) {
    EndlessBlockLink* link = fork.Exit(j);
    open += link != nullptr && link->branch != nullptr ? 1 : 0;
  }
  if (open == 0) return -1;
  if (preferredExit >= 0 && preferredExit < exits) {
    EndlessBlockLink* link = fork.Exit(preferredExit);
    if (link != nullptr && link->branch != nullptr) return preferredExit;
  }
  // The draw is a rank among the open exits, not an exit index. With exit 0 closed and 1 and 2
  // open, a pick of 1 passes over exit 1 and returns 2.
  int pick = rng_.Range(0, open);
  for (int j = 0; j < exits; ++j) {
    EndlessBlockLink* link = fork.Exit(j);
    if (link == nullptr || link->branch == nullptr) continue;
    if (pick-- == 0) return j;
  }
  return -1;
}

void RoadTestDriver::EnterToken() {
  // The next block starts with its first token: in the same branch the
  // block after the current one, after a fork the new branch's first block.
  Mark* token = Token();
  BlockNode* upcoming = nullptr;
  if (activeBlock != nullptr && activeBlock->next != nullptr) {
    // After a fork, blockBranch_ still names the old branch until the new head block is entered.
    // That difference tells a fork just taken from a chain that simply has no further block.
    upcoming = activeBlock->next;
  } else if (blockBranch_ != activeBranch && activeBranch != nullptr) {
    upcoming = activeBranch->head;
  }
  if (upcoming == nullptr || token == nullptr) return;
  EndlessBlock* block = upcoming->component.get();
  // Tokens in the middle of a block fail this test, so the block changes once, on its first token.
  if (block != nullptr && block->firstToken == token) {
    activeBlock = upcoming;
    blockBranch_ = activeBranch;
    ++blockChanges;
    engine::SendMessage(gameObject(), msg::OnBlockChanged, engine::Receivers::Optional);
  }
}

void RoadTestDriver::Advance(float meters) {
  if (activeBranch == nullptr || activeBranch->trackBranch == nullptr) return;
  Mark* token = Token();
  if (token == nullptr) return;
  float length = token->Length();
  // Progress is kept as a fraction: 6 m on a 20 m token adds 0.3. A token without length counts as
  // one whole step, which avoids dividing by zero.
  tokenLongitudinal += length > 0.0f ? meters / length : 1.0f;
  // Each pass moves to a later token or stops, so a frame's distance is
  // spent in a bounded number of steps however short the tokens are.
  for (int guard = 0; tokenLongitudinal > 1.0f && guard < 256; ++guard) {
    // The excess goes back to metres because the next token has its own length. A fraction of 1.25
    // on a 20 m token leaves 5 m, which is 0.5 of a following 10 m token.
    const float leftover = (tokenLongitudinal - 1.0f) * length;
    TrackBranch* branch = activeBranch->trackBranch;
    if (lastTokenIndex + 1 < branch->Count()) {
      ++lastTokenIndex;
    } else {
      // End of the branch: it ends at a fork, which is the branch's last block.
      BlockNode* forkNode = activeBranch->tail;
      EndlessBlock* fork = forkNode != nullptr ? forkNode->component.get() : nullptr;
      const int exit = fork != nullptr ? SelectExit(*fork) : -1;
      // With no open exit the point is held at the token's end. The exits are looked at again on
      // the next call that overruns the token, so a branch linked later is still taken.
      if (exit < 0) {
        tokenLongitudinal = 1.0f;
        ++stuckFrames;
        break;
      }
      activeBranch = fork->Exit(exit)->branch;
      lastTokenIndex = activeBranch->trackBranch->FirstLiveIndex();
      ++branchChanges;
      // Receivers see the new branch but still the old block and track position, since
      // EnterToken() and Place() run after this.
      engine::SendMessage(gameObject(), msg::OnBranchChanged, engine::Receivers::Optional);
    }
    token = Token();
    if (token == nullptr) break;
    length = token->Length();
    tokenLongitudinal = length > 0.0f ? leftover / length : 1.0f;
    EnterToken();
  }
  Place();
}

void RoadTestDriver::Place() {
  Mark* token = Token();
  if (token == nullptr || activeBranch == nullptr) return;
  Vector3G position, tangent;
  token->TokenToWorld(tokenLongitudinal, trasversal, position, tangent);
  // A tangent this short gives no usable direction, so only the position is set and the last
  // rotation stays.
  if (tangent.sqrMagnitude() > 1e-12f) {
    transform().SetPositionAndRotation(position, QuaternionG::LookRotation(tangent.normalized(), Vector3G::up));
  } else {
    transform().SetPosition(position);
  }
  trackPos = activeBranch->trackBranch->GetTrackPosition(token, tokenLongitudinal);
  sessionMeters = trackPos - startTrackPos;
}

void RoadTestDriver::OnLateUpdate() {
  if (!driveEachFrame || activeBranch == nullptr) return;
  // The factor turns km/h into m/s: 300 km/h is about 83.3 m/s, or 1.39 m in a frame of 1/60 s.
  Advance(speedKmh * 0.2777778f * engine::Time::deltaTime());
}
