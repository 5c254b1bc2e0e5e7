/*
 * Binds three notices by name to empty handlers, so a send of one finds a receiver here.
 */
#include "framework/managers_root.h"

#include "engine/core/component_decl.h"

ENGINE_DEFINE_COMPONENT(ManagersRoot)

void ManagersRoot::Declare(engine::ComponentDecl<ManagersRoot>& d) {
  d.HandleNamed<&ManagersRoot::OnSceneLoaded>("OnSceneLoaded");
  d.HandleNamed<&ManagersRoot::OnLoadNewLevel>("OnLoadNewLevel");
  d.HandleNamed<&ManagersRoot::Destroy>("Destroy");
}
