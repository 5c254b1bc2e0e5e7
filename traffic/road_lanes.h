#pragma once
// RoadLanes: where the traffic lanes lie across the road at a given z. The
// road's blocks shift it sideways (the bends are S-bends), so a lane is not
// a fixed world x: lane k lies at the road token's trasversal coordinate
// GameCore::lanes[k] (8.75 m per unit on the 17.5 m road), found on the
// token that covers z. Ahead of the player the road is the one it will
// drive: along its track branches, through the blocks and past a fork on
// the exit it will take. Each caller keeps the token it used last as a hint,
// so a lookup walks one or two token links; the player's token is the hint
// of a first lookup. Without a road the lanes lie around x = 0.

#include "engine/core/object.h"

class Mark;
class PlayerDynamics;

namespace RoadLanes {

// Half the width of the lane band, m.
inline constexpr float kHalfBand = 8.75f;

// World x at z of the trasversal coordinate `coefficient` (-1 ... 1);
// `slope` (when given) gets the line's sideways slope there, dx/dz.
float RoadX(float coefficient, float z, engine::Ref<Mark>& hint, const PlayerDynamics* player,
            float* slope = nullptr);
// World x at z of traffic lane `lane` (clamped to the world's lanes).
float LaneX(int lane, float z, engine::Ref<Mark>& hint, const PlayerDynamics* player, float* slope = nullptr);
// The coefficient of traffic lane `lane` (clamped); 0 when the world has no lanes.
float LaneCoefficient(int lane);
int LaneCount();

}  // namespace RoadLanes
