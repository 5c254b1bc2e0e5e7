/*
 * Owns the single RunLink the car talks to and gives the base class its neutral answers. Slot
 * holds the pointer, Current fills it on demand and Override swaps it.
 */
#include "player/run_link.h"

namespace {
std::unique_ptr<RunLink>& Slot() {
  static std::unique_ptr<RunLink> link;
  return link;
}
}  // namespace

RunLink& RunLink::Current() {
  std::unique_ptr<RunLink>& slot = Slot();
  // Also runs after Override(nullptr). A later Override destroys the object returned here, so
  // callers should not keep the reference.
  if (!slot) slot = std::make_unique<RunLink>();
  return *slot;
}

void RunLink::Override(std::unique_ptr<RunLink> link) { Slot() = std::move(link); }

bool RunLink::IsRacing() const { return true; }
bool RunLink::GameplayStarted() const { return false; }
bool RunLink::IsInWrongDirection(int /*trafficLane*/) const { return false; }
float RunLink::CollisionProtectionTime() const { return 1.0f; }
void RunLink::AddRunHit() {}
void RunLink::AddRunBackwash() {}
void RunLink::SetRunScore(int /*score*/) {}
engine::GameObject* RunLink::RunControllerObject() const { return nullptr; }

// Leaves out untouched, so its values mean nothing after false.
bool RunLink::ReadCarLevels(CarId /*car*/, CarLevels& /*out*/) { return false; }
int RunLink::ResistanceLevel(CarId /*car*/) { return 0; }
bool RunLink::AltBackwashActive() const { return false; }
void RunLink::RecordRunMeters(int /*shownMeters*/) {}
