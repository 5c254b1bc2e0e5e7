#include "progress/mile_stone_manager.h"

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "framework/messages.h"
#include "road/level_object.h"
#include "road/level_root.h"
#include "road/mile_stone.h"

ENGINE_DEFINE_COMPONENT(MileStoneManager)

void MileStoneManager::Declare(engine::ComponentDecl<MileStoneManager>& d) {
  d.Field("milestoneCategory", &MileStoneManager::milestoneCategory);
}

void MileStoneManager::OnCreate() {
  std::vector<MileStone*> all;
  gameObject()->GetComponentsInChildren(all, true);
  checkpoints.assign(all.begin(), all.end());
}

float MileStoneManager::Distance(const MileStone& milestone, const Vector3G& local) {
  if (milestone.type == MileStone::Type::Spherical) return local.magnitude();
  const Vector3G up = milestone.upVector;
  return (local - up * Vector3G::Dot(up, local)).magnitude();
}

void MileStoneManager::OnUpdate() {
  for (const auto& ref : checkpoints) {
    MileStone* m = ref.get();
    // A destroyed or disabled milestone is skipped.
    if (m != nullptr && m->isActiveAndEnabled()) Watch(*m);
  }
  LevelRoot* root = LevelRoot::Existing();
  if (milestoneCategory.empty() || root == nullptr) return;
  filed.clear();
  const BoundsG world((root->worldBoundsMin + root->worldBoundsMax) * 0.5f, root->worldBoundsMax - root->worldBoundsMin);
  root->Query(world, milestoneCategory, -1, filed);
  for (LevelObject* o : filed) {
    MileStone* m = o != nullptr ? o->gameObject()->GetComponent<MileStone>() : nullptr;
    if (m != nullptr && m->isActiveAndEnabled() && m->gameObject()->parent() != gameObject()) Watch(*m);
  }
}

// The line is put together in a kept string, so a checkpoint passed in the
// middle of a race costs no heap allocation.
void MileStoneManager::LogPassage(const engine::GameObject& who, std::string_view what, const MileStone& milestone) {
  if (line_.capacity() < 128) line_.reserve(128);
  line_.assign(who.name()).append(what).append(milestone.gameObject()->name());
  engine::Log::Info(line_);
}

void MileStoneManager::Watch(MileStone& milestone) {
  LevelRoot* root = LevelRoot::Existing();
  LevelObject* own = milestone.gameObject()->GetComponent<LevelObject>();
  if (root == nullptr || own == nullptr || own->Cell() == nullptr) return;
  found.clear();
  // The box reaches a radius beyond the region, so an object that has just
  // left it is still found and told.
  const BoundsG& ownBox = own->Bounds();
  const float reach = milestone.radius;
  const BoundsG box(ownBox.center(), ownBox.size() + Vector3G(2.0f * reach, 2.0f * reach, 2.0f * reach));
  root->Query(box, "", milestone.layersMask, found);
  for (LevelObject* o : found) {
    if (o == nullptr || !o->IsMovable()) continue;
    // A moving object made after the index was built (a car swapped in)
    // is filed but carries no matrices until it is initialised.
    if (o->Transform() == nullptr) {
      o->Initialize();
      continue;
    }
    const auto* moving = static_cast<const MovingLevelObject*>(o);
    const Vector3G prev = own->WorldToLocal().MultiplyPoint3x4(moving->PrevLocalToWorld().position());
    const Vector3G curr = own->WorldToLocal().MultiplyPoint3x4(moving->LocalToWorld().position());
    const float before = Distance(milestone, prev);
    const float now = Distance(milestone, curr);
    if (before > milestone.radius && now <= milestone.radius) {
      LogPassage(*o->gameObject(), " has entered checkpoint ", milestone);
      engine::SendMessage(o->gameObject(), msg::OnCheckpointEnter, &milestone, engine::Receivers::Optional);
    } else if (before <= milestone.radius && now > milestone.radius) {
      LogPassage(*o->gameObject(), " has exited checkpoint ", milestone);
      engine::SendMessage(o->gameObject(), msg::OnCheckpointExit, &milestone, engine::Receivers::Optional);
    }
  }
}
