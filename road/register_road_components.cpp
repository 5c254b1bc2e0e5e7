/*
 * Adds the road's component types to the engine's ComponentRegistry, one explicit call per type.
 * The list is kept by hand: a new road component needs both its header among the includes and its
 * own line in the function, since nothing here finds types by itself.
 */
#include "road/register_road_components.h"

#include "engine/core/component_type.h"
#include "road/endless_block.h"
#include "road/endless_block_link.h"
#include "road/endless_object.h"
#include "road/endless_track.h"
#include "road/endless_track_internal.h"
#include "road/fixed_track.h"
#include "road/level_object.h"
#include "road/level_root.h"
#include "road/mark.h"
#include "road/mark_manager.h"
#include "road/mile_stone.h"
#include "road/mile_stone_actuate.h"
#include "road/road_mesh.h"
#include "road/shape_mesh.h"
#include "road/track_controller.h"
#include "road/track_obstacles_manager.h"

void RegisterRoadComponents() {
  using engine::ComponentRegistry;
  // The type is the sole argument; no name or key is given at this point.
  ComponentRegistry::Register<LevelRoot>();
  ComponentRegistry::Register<LevelObject>();
  ComponentRegistry::Register<MovingLevelObject>();
  ComponentRegistry::Register<Mark>();
  ComponentRegistry::Register<MarkManager>();
  ComponentRegistry::Register<EndlessBlock>();
  ComponentRegistry::Register<EndlessBlockLink>();
  ComponentRegistry::Register<EndlessObject>();
  ComponentRegistry::Register<EndlessTrack>();
  ComponentRegistry::Register<EndlessTrackInternal>();
  ComponentRegistry::Register<TrackController>();
  ComponentRegistry::Register<TrackObstaclesManager>();
  ComponentRegistry::Register<MileStone>();
  ComponentRegistry::Register<MileStoneActuate>();
  ComponentRegistry::Register<RoadMesh>();
  ComponentRegistry::Register<ShapeMesh>();
  // Track and BranchNode, like MovingLevelObject above, have no header of their own name in the
  // include list.
  ComponentRegistry::Register<Track>();
  ComponentRegistry::Register<BranchNode>();
}
