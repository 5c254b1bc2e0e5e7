/*
 * Turns a contact hook into an Event holding its kind, the other object's name and the world's
 * step count, then hands control to the test's onHook, while Count and Trace read the stored
 * events back without changing them.
 */
#include "contact_probe.h"

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

ENGINE_DEFINE_COMPONENT(ContactProbe)
void ContactProbe::Declare(engine::ComponentDecl<ContactProbe>&) {}

void ContactProbe::Record(const std::string& kind, engine::Collider* other) {
  engine::PhysicsWorld* world = gameObject()->engine().GetService<engine::PhysicsWorld>();
  events.push_back({kind, other != nullptr ? other->gameObject()->name() : std::string("<null>"),
                    world != nullptr ? world->stepCount() : 0});
  // Called after the push, so a callback that uses Count or Trace already sees this event.
  if (onHook) onHook(kind, other);
}

int ContactProbe::Count(const std::string& kind, const std::string& other) const {
  int n = 0;
  for (const Event& e : events) {
    if (e.kind == kind && (other.empty() || e.other == other)) ++n;
  }
  return n;
}

std::string ContactProbe::Trace() const {
  std::string s;
  std::string last;
  int repeat = 0;
  // Runs of the same event fold into "stay A x3".
  auto flush = [&] {
    if (repeat == 0) return;
    if (!s.empty()) s += ", ";
    s += last;
    if (repeat > 1) s += " x" + std::to_string(repeat);
  };
  for (const Event& e : events) {
    const std::string item = e.kind + " " + e.other;
    if (item == last) {
      ++repeat;
      continue;
    }
    flush();
    last = item;
    repeat = 1;
  }
  // The loop flushes when the item changes, so the last run is still pending here.
  flush();
  return s;
}
