/*
 * Starts a routine on the first frame that waits out the time, then destroys the whole object, not
 * just this component.
 */
#include "career/effect_lifetime.h"

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

ENGINE_DEFINE_COMPONENT(EffectLifetime)
void EffectLifetime::Declare(engine::ComponentDecl<EffectLifetime>& d) { d.Field("seconds", &EffectLifetime::seconds); }

void EffectLifetime::OnFirstFrame() { StartRoutine(RemoveLater()); }

engine::Routine EffectLifetime::RemoveLater() {
  co_await engine::WaitForSeconds(seconds);
  gameObject()->engine().Destroy(gameObject());
}
