#include "traffic/road_lanes.h"

#include <algorithm>
#include <cmath>

#include "framework/game_core.h"
#include "player/endless_player.h"
#include "player/player_dynamics.h"
#include "road/mark.h"

namespace RoadLanes {

namespace {

// Token links walked at most per lookup: a car is never more than a few
// tokens away from where it was last step.
constexpr int kMaxSteps = 24;

Mark* Next(Mark* m, bool forward) {
  const auto& links = forward ? m->nextLinks : m->prevLinks;
  for (const engine::Ref<Mark>& link : links) {
    if (Mark* n = link.get()) return n;
  }
  return nullptr;
}

}  // namespace

int LaneCount() { return static_cast<int>(GameCore::lanes.size()); }

float LaneCoefficient(int lane) {
  const int n = LaneCount();
  if (n == 0) return 0.0f;
  return GameCore::lanes[static_cast<size_t>(std::clamp(lane, 0, n - 1))];
}

float RoadX(float coefficient, float z, engine::Ref<Mark>& hint, const PlayerDynamics* player) {
  Mark* token = hint.get();
  if (token == nullptr && player != nullptr && player->playerData) token = player->playerData->LastToken();
  if (token == nullptr) return coefficient * kHalfBand;
  // Walk along the links until the token covers z. The lateral position
  // does not matter for that: the probe point sits on the token's centre
  // line at the asked z.
  for (int step = 0; step < kMaxSteps; ++step) {
    Vector3G start, tangent;
    token->TokenToWorld(0.0f, 0.0f, start, tangent);
    float l = 0.0f, t = 0.0f;
    token->WorldToToken(Vector3G(start.x, 0.0f, z), l, t);
    Mark* other = nullptr;
    if (l > 1.0f) other = Next(token, true);
    if (l < 0.0f) other = Next(token, false);
    if (other == nullptr) {
      hint = token;
      Vector3G q, dir;
      token->TokenToWorld(l, coefficient, q, dir);
      // Along the lane's line to exactly z (the token may be turned a little).
      if (std::fabs(dir.z) > 1e-4f) return q.x + (z - q.z) * dir.x / dir.z;
      return q.x;
    }
    token = other;
  }
  hint = token;
  return coefficient * kHalfBand;
}

float LaneX(int lane, float z, engine::Ref<Mark>& hint, const PlayerDynamics* player) {
  return RoadX(LaneCoefficient(lane), z, hint, player);
}

}  // namespace RoadLanes
