#include "traffic/road_lanes.h"

#include <algorithm>
#include <cmath>

#include "framework/game_core.h"
#include "player/endless_player.h"
#include "player/player_dynamics.h"
#include "road/block_records.h"
#include "road/mark.h"
#include "road/track_branch.h"

namespace RoadLanes {

namespace {

// Token links walked at most per lookup: a car is never more than a few
// tokens away from where it was last step.
constexpr int kMaxSteps = 24;

// The branches of the road the player drives: the one it is on, those it
// came along (back through each branch's `prev`) and the one it will take
// at the fork ahead (EndlessPlayer::NextBranch). The branch holding
// `track`, and the branch driven after it, if known.
BlocksBranch* DrivenBranchOf(const TrackBranch* track, EndlessPlayer* player, BlocksBranch** after) {
  *after = nullptr;
  BlocksBranch* driven = player != nullptr ? player->ActiveBranch() : nullptr;
  if (driven == nullptr) return nullptr;
  BlocksBranch* ahead = player->NextBranch();
  if (ahead != nullptr && ahead->trackBranch == track) return ahead;
  BlocksBranch* later = ahead;
  // A few forks back at most are still on the road.
  for (BlocksBranch* b = driven; b != nullptr; later = b, b = b->prev) {
    if (b->trackBranch == track) {
      *after = later;
      return b;
    }
  }
  return nullptr;
}

// The token after (or before) `m` on the road the player drives. A road
// token belongs to a track branch that runs on through the following
// blocks; past the branch's end the road goes on along the branch the
// player drives next, and behind its start along the one it came from.
// The links inside a block are the way only for a token that is not on the
// track (a lone test token, say).
Mark* Next(Mark* m, bool forward, EndlessPlayer* player) {
  TrackBranch* branch = m->GetTrackBranch();
  const int index = m->TrackBranchIndex();
  if (branch != nullptr && index >= 0 && branch->Token(index) == m) {
    const int at = forward ? index + 1 : index - 1;
    if (at >= branch->FirstLiveIndex() && at < branch->Count()) return branch->Token(at);
    BlocksBranch* after = nullptr;
    BlocksBranch* here = DrivenBranchOf(branch, player, &after);
    if (forward && after != nullptr && after->trackBranch != nullptr) {
      return after->trackBranch->Token(after->trackBranch->FirstLiveIndex());
    }
    if (!forward && here != nullptr && here->prev != nullptr && here->prev->trackBranch != nullptr) {
      TrackBranch* before = here->prev->trackBranch;
      return before->Token(before->Count() - 1);
    }
    // A branch off the player's road: no way across its ends is known.
    return nullptr;
  }
  const auto& links = forward ? m->nextLinks : m->prevLinks;
  for (const engine::Ref<Mark>& link : links) {
    if (Mark* n = link.get()) return n;
  }
  return nullptr;
}

// x at z on the line through q along dir (the last stretch of a lookup).
// The lane's sideways slope there (dx/dz) goes to `slope` when asked for.
float Straight(const Vector3G& q, const Vector3G& dir, float z, engine::Ref<Mark>& hint, Mark* token, float* slope) {
  hint = token;
  const float k = std::fabs(dir.z) > 1e-4f ? dir.x / dir.z : 0.0f;
  if (slope != nullptr) *slope = k;
  return q.x + (z - q.z) * k;
}

}  // namespace

int LaneCount() { return static_cast<int>(GameCore::lanes.size()); }

float LaneCoefficient(int lane) {
  const int n = LaneCount();
  if (n == 0) return 0.0f;
  return GameCore::lanes[static_cast<size_t>(std::clamp(lane, 0, n - 1))];
}

float RoadX(float coefficient, float z, engine::Ref<Mark>& hint, const PlayerDynamics* player, float* slope) {
  if (slope != nullptr) *slope = 0.0f;
  EndlessPlayer* driver = player != nullptr ? player->playerData.get() : nullptr;
  Mark* token = hint.get();
  // A hint off the player's road (a pooled car's from its last life, or a
  // branch the chain has cleared) would lead nowhere: start again from
  // the player's token.
  if (token != nullptr && driver != nullptr && token->GetTrackBranch() != nullptr) {
    BlocksBranch* after = nullptr;
    if (DrivenBranchOf(token->GetTrackBranch(), driver, &after) == nullptr) token = nullptr;
  }
  if (token == nullptr && driver != nullptr) token = driver->LastToken();
  if (token == nullptr) return coefficient * kHalfBand;
  // Walk along the road until a token's stretch of the line holds z (the
  // road runs along +z: a token covers the z between its ends), then find
  // the place on it by halving. The walk keeps the way it set out in: where
  // two tokens do not quite meet, it stops on one rather than going back
  // and forth. Past the last token known, the line goes on straight.
  int way = 0;
  for (int step = 0; step < kMaxSteps; ++step) {
    Vector3G a, b, da, db;
    token->TokenToWorld(0.0f, coefficient, a, da);
    token->TokenToWorld(1.0f, coefficient, b, db);
    Mark* other = nullptr;
    if (z > b.z && way >= 0) {
      other = Next(token, true, driver);
      way = 1;
      if (other == nullptr) return Straight(b, db, z, hint, token, slope);
    } else if (z < a.z && way <= 0) {
      other = Next(token, false, driver);
      way = -1;
      if (other == nullptr) return Straight(a, da, z, hint, token, slope);
    }
    if (other == nullptr) {
      hint = token;
      if (z >= b.z) return Straight(b, db, z, hint, token, slope);
      if (z <= a.z) return Straight(a, da, z, hint, token, slope);
      // A straight token's line is straight: from its start. On a curve,
      // halve down to a 64th of it and go straight from there.
      if (token->type != Mark::MarkType::Curve) return Straight(a, da, z, hint, token, slope);
      float lo = 0.0f, hi = 1.0f;
      Vector3G q = a, dir = da;
      for (int i = 0; i < 6; ++i) {
        const float mid = 0.5f * (lo + hi);
        token->TokenToWorld(mid, coefficient, q, dir);
        (q.z < z ? lo : hi) = mid;
      }
      token->TokenToWorld(lo, coefficient, q, dir);
      return Straight(q, dir, z, hint, token, slope);
    }
    token = other;
  }
  hint = token;
  return coefficient * kHalfBand;
}

float LaneX(int lane, float z, engine::Ref<Mark>& hint, const PlayerDynamics* player, float* slope) {
  return RoadX(LaneCoefficient(lane), z, hint, player, slope);
}

}  // namespace RoadLanes
