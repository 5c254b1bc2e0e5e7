#pragma once
// Makes the timeline types known to scene files: Timeline.

namespace engine {

void RegisterTimelineComponents();

}  // namespace engine
