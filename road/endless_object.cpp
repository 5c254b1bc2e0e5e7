/*
 * Switches an object's renderers and colliders at each OnMove to match its block's active layer.
 * CollectParts stores the parts and the owning block once, ahead of time or at the first OnMove.
 * The block's activeLayer must be set before OnMove is sent, because it is read there.
 */
#include "road/endless_object.h"

#include "engine/core/component_decl.h"
#include "engine/core/messaging.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "framework/messages.h"
#include "road/endless_block.h"

ENGINE_DEFINE_COMPONENT(EndlessObject)

void EndlessObject::Declare(engine::ComponentDecl<EndlessObject>& d) {
  d.Field("layersMask", &EndlessObject::layersMask);
  d.Handle<&EndlessObject::OnMove>(msg::OnMove);
}

bool EndlessObject::VisibleFor(int activeLayer) const {
  // The range test must come first, as shifting by a negative count or by 32 is undefined. Mask 5
  // shows for layers 0 and 2 but not 1, and activeLayer -1 hides the object.
  return activeLayer >= 0 && activeLayer < 32 && (static_cast<unsigned>(layersMask) & (1u << activeLayer)) != 0;
}

void EndlessObject::CollectParts() {
  // An object's parts do not change after it is built; finding them once
  // keeps every later placement free of searches and allocations.
  collected_ = true;
  block_ = gameObject()->GetComponentInParent<EndlessBlock>();
  std::vector<engine::Renderer*> renderers;
  gameObject()->GetComponentsInChildren<engine::Renderer>(renderers, true);
  renderers_.assign(renderers.begin(), renderers.end());
  std::vector<engine::Collider*> colliders;
  gameObject()->GetComponentsInChildren<engine::Collider>(colliders, true);
  colliders_.assign(colliders.begin(), colliders.end());
}

void EndlessObject::OnMove() {
  engine::SendMessage(gameObject(), msg::ObjectOnMoveBefore, engine::Receivers::Optional);
  if (!collected_) CollectParts();
  // An object with no EndlessBlock above it is hidden.
  const bool visible = block_ && VisibleFor(block_->activeLayer);
  for (const auto& r : renderers_) {
    if (r) r->SetEnabled(visible);
  }
  for (const auto& c : colliders_) {
    if (c) c->SetEnabled(visible);
  }
  engine::SendMessage(gameObject(), msg::ObjectOnMoveAfter, engine::Receivers::Optional);
}
