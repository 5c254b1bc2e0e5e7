#pragma once
// Makes the path types known to scene files: Path, PathFollower,
// WheelSpinner.

namespace engine {

void RegisterPathComponents();

}  // namespace engine
