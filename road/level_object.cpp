/*
 * Keeps an object's matrices, world box and place in the spatial index in step with each other.
 * Initialize takes the matrices, derives the box and files the object; later changes of box go
 * through Refile, which moves it between cells only when needed. Moving objects repeat this on
 * every update and also keep the preceding matrices.
 */
#include "road/level_object.h"

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/messaging.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "framework/messages.h"
#include "road/level_cell.h"
#include "road/level_root.h"

ENGINE_DEFINE_COMPONENT(LevelObject)
ENGINE_DEFINE_COMPONENT(MovingLevelObject)

void LevelObject::Declare(engine::ComponentDecl<LevelObject>& d) {
  d.Field("category", &LevelObject::category);
  d.Field("layersMask", &LevelObject::layersMask);
}

void MovingLevelObject::Declare(engine::ComponentDecl<MovingLevelObject>& d) { d.Inherit<LevelObject>(); }

engine::Transform* LevelObject::Transform() const { return initialized_ ? &transform() : nullptr; }

// The cell is a raw pointer into the root's tree, so it is given out only while the handle to that
// root still resolves.
LevelCell* LevelObject::Cell() const { return root_ ? cell : nullptr; }

BoundsG LevelObject::ComputeWorldBounds() const {
  if (auto* r = GetComponent<engine::Renderer>()) return r->bounds();
  if (auto* c = GetComponent<engine::Collider>()) return c->bounds();
  // Uses the stored matrix, so TakeMatrices has to run first.
  return BoundsG(_localToWorld.position(), Vector3G::zero);
}

void LevelObject::TakeMatrices() {
  _localToWorld = transform().localToWorldMatrix();
  _worldToLocal = transform().worldToLocalMatrix();
}

void LevelObject::LeaveIndex() {
  // Detaching comes first because Cell() yields null once root_ is reset.
  if (LevelCell* c = Cell()) c->DetachObject(this);
  cell = nullptr;
  root_.reset();
}

void LevelObject::Refile(LevelRoot* root, LevelCell* start) {
  if (root == nullptr || root->RootCell() == nullptr) return;
  // A start cell from another tree is useless here, so the search begins again at the new root.
  if (root_.get() != root) {
    LeaveIndex();
    start = nullptr;
  }
  if (start == nullptr) start = root->RootCell();
  // The search reads the stored box, so callers set _bounds beforehand.
  LevelCell* target = start->FindObjectContainmentCell(*this);
  if (target == Cell()) return;
  if (LevelCell* old = Cell()) old->DetachObject(this);
  cell = target;
  root_ = root;
  target->AttachObject(this);
}

void LevelObject::Initialize() {
  initialized_ = true;
  TakeMatrices();
  _bounds = ComputeWorldBounds();
  LevelRoot* root = LevelRoot::Existing();
  if (root != nullptr && root->RootCell() != nullptr) {
    // Registering again starts over from the root.
    LeaveIndex();
    Refile(root, root->RootCell());
  }
  // Sent last, so that a listener calling SetBounds finds the object already filed and has it
  // moved to a fitting cell.
  engine::SendMessage(gameObject(), msg::OnInit, engine::Receivers::Optional);
}

void LevelObject::SetCategory(std::string_view value) {
  // The index is told before the field changes, because it needs the old value to lower the right
  // counters.
  if (LevelCell* c = Cell()) c->NotifyObjectCategory(this, category, value);
  category = std::string(value);
}

void LevelObject::SetLayersMask(int value) {
  if (LevelCell* c = Cell()) c->NotifyObjectLayersMask(this, layersMask, value);
  layersMask = value;
}

void LevelObject::SetBounds(const BoundsG& bounds) {
  _bounds = bounds;
  // An object in no index just stores the box.
  if (LevelCell* c = Cell()) Refile(root_.get(), c);
}

void LevelObject::OnDestroy() { LeaveIndex(); }

void MovingLevelObject::Initialize() {
  LevelObject::Initialize();
  // Previous and current start out equal, so no movement shows before the first update.
  _prevLocalToWorld = _localToWorld;
  _prevWorldToLocal = _worldToLocal;
}

void MovingLevelObject::OnUpdate() {
  // The stored matrices are still those of the last update here, so the fallback reads the live
  // position.
  const BoundsG box = GetComponent<engine::Renderer>() != nullptr || GetComponent<engine::Collider>() != nullptr
                          ? ComputeWorldBounds()
                          : BoundsG(transform().position(), Vector3G::zero);
  _bounds = box;
  LevelRoot* root = Cell() != nullptr ? root_.get() : LevelRoot::Existing();
  // An object not yet filed passes a null cell, and the search starts from the root.
  if (root != nullptr && root->RootCell() != nullptr) Refile(root, Cell());
  // Must precede TakeMatrices: for a move from x = 1 to x = 3 the previous matrix then holds 1 and
  // the current one 3.
  _prevLocalToWorld = _localToWorld;
  _prevWorldToLocal = _worldToLocal;
  if (initialized_) TakeMatrices();
}
