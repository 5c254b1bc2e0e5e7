/*
 * Leads a course through its rings in order by listening to each ring's CheckpointActivated.
 * Enabling gathers the rings, subscribes, skips dead ones and sets the looks; OnRing then moves
 * index_ on when the current ring is activated and raises the course's own events. rings_ and
 * subscriptions_ run in parallel, so old subscriptions must be dropped before the rings are
 * gathered again.
 */
#include "engine/helicopter/heli_course.h"

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/helicopter/heli_checkpoint.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(HeliCourse)

void HeliCourse::Declare(ComponentDecl<HeliCourse>& d) {
  d.Field("rings", &HeliCourse::rings);
  d.Field("lastIsFinish", &HeliCourse::lastIsFinish);
  d.Field("hideFuture", &HeliCourse::hideFuture);
  d.Field("passTag", &HeliCourse::passTag);
}

HeliCheckpoint* HeliCourse::ring(int index) const {
  if (index < 0 || index >= ringCount()) return nullptr;
  return rings_[static_cast<size_t>(index)].get();
}

HeliCheckpoint* HeliCourse::current() const { return ring(index_); }

void HeliCourse::OnEnable() {
  Gather();
  Subscribe();
  SkipMissing();
  ApplyLooks();
}

void HeliCourse::OnDisable() { Unsubscribe(); }

void HeliCourse::Gather() {
  rings_.clear();
  for (const Ref<HeliCheckpoint>& r : rings) {
    if (r) rings_.push_back(r);
  }
  if (rings_.empty()) {
    for (GameObject* child : gameObject()->children()) {
      if (auto* cp = child->GetComponent<HeliCheckpoint>()) rings_.emplace_back(cp);
    }
  }
  if (lastIsFinish) {
    for (size_t i = 0; i < rings_.size(); ++i) {
      // Writes the flag without repainting; the ApplyLooks that follows in OnEnable and Reset
      // makes it show.
      if (HeliCheckpoint* cp = rings_[i].get()) cp->isFinish = i + 1 == rings_.size();
    }
  }
}

void HeliCourse::Subscribe() {
  Unsubscribe();
  // The handler holds a Ref rather than a bare pointer, so an event that outlives the course finds
  // null and does nothing.
  Ref<HeliCourse> self(this);
  for (const Ref<HeliCheckpoint>& r : rings_) {
    int id = 0;
    if (HeliCheckpoint* cp = r.get()) {
      id = cp->CheckpointActivated.Subscribe([self](HeliCheckpoint& ring, Collider* other) {
        if (HeliCourse* course = self.get()) course->OnRing(ring, other);
      });
    }
    // A missing ring gets 0 so that ids keep the same index as their rings.
    subscriptions_.push_back(id);
  }
}

void HeliCourse::Unsubscribe() {
  for (size_t i = 0; i < subscriptions_.size() && i < rings_.size(); ++i) {
    if (HeliCheckpoint* cp = rings_[i].get(); cp != nullptr && subscriptions_[i] != 0) {
      cp->CheckpointActivated.Unsubscribe(subscriptions_[i]);
    }
  }
  subscriptions_.clear();
}

void HeliCourse::Reset() {
  const bool live = isActiveAndEnabled();
  if (live) Unsubscribe();
  index_ = 0;
  completeRaised_ = false;
  Gather();
  if (live) Subscribe();
  SkipMissing();
  ApplyLooks();
}

void HeliCourse::SkipMissing() {
  // A destroyed ring cannot be flown through: the course moves past it.
  while (index_ < ringCount() && !rings_[static_cast<size_t>(index_)]) ++index_;
}

void HeliCourse::OnRing(HeliCheckpoint& ring, Collider* other) {
  if (!isActiveAndEnabled() || isComplete()) return;
  if (current() != &ring) return;  // out of order: not this course's business
  if (!passTag.empty() && other != nullptr) {
    const Rigidbody* rb = other->attachedRigidbody();
    const bool tagged = other->gameObject()->CompareTag(passTag) ||
                        (rb != nullptr && rb->gameObject()->CompareTag(passTag));
    if (!tagged) return;
  }
  // Saved because the index can jump: with ring 2 of 0 to 3 destroyed, passing ring 1 reports 1
  // and moves on to 3.
  const int passed = index_;
  ++index_;
  SkipMissing();
  ApplyLooks();
  // Looks are already set, so handlers see the next ring lit. Completion is tested afresh
  // afterwards, since a handler may have called Reset.
  onRingPassed.Invoke(*this, passed);
  if (isComplete() && !completeRaised_) {
    completeRaised_ = true;
    onCourseComplete.Invoke(*this);
  }
}

void HeliCourse::ApplyLooks() {
  for (int i = 0; i < ringCount(); ++i) {
    HeliCheckpoint* cp = rings_[static_cast<size_t>(i)].get();
    if (cp == nullptr) continue;
    HeliRingLook look = HeliRingLook::Hidden;
    // At index 2 of 5, rings 0 and 1 are hidden, 2 is active and 3 and 4 wait; at index 5 no ring
    // is shown.
    if (i == index_) {
      look = HeliRingLook::Active;
    } else if (i > index_) {
      look = hideFuture ? HeliRingLook::Hidden : HeliRingLook::Waiting;
    }
    cp->SetLook(look);
  }
}

}  // namespace engine
