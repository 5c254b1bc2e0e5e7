#pragma once
// ManagersRoot: marks the object that holds the endless mode's managers. Its
// scene-load, new-level and destroy notices are accepted and need no work.

#include "engine/core/component.h"

class ManagersRoot : public engine::Component {
  ENGINE_COMPONENT(ManagersRoot)
public:
  void OnSceneLoaded() {}
  void OnLoadNewLevel() {}
  void Destroy() {}
};
