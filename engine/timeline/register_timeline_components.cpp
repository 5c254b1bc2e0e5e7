/*
 * Registers the Timeline component alone; its shots, signals and subtitle clips are declared as
 * its fields.
 */
#include "engine/timeline/register_timeline_components.h"

#include "engine/core/component_type.h"
#include "engine/timeline/timeline.h"

namespace engine {

void RegisterTimelineComponents() { ComponentRegistry::Register<Timeline>(); }

}  // namespace engine
