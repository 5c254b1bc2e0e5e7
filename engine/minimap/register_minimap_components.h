#pragma once
// Makes the minimap types known to scene files: MinimapCamera, MinimapView.

namespace engine {

void RegisterMinimapComponents();

}  // namespace engine
